#pragma once
// The app shell's components, registered for the scene loader.
namespace game {

/// Registers the sound, scene-flow and screen-fitting components and the screens' button calls (idempotent).
void registerAppShellComponents();

}  // namespace game
