#pragma once
// The app shell's components, registered for the scene loader.
namespace game {

/// Registers SoundManager and SounOnOff (safe to call more than once).
void registerAppShellComponents();

}  // namespace game
