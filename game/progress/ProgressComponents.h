#pragma once
// The progress components, registered for the scene loader.
namespace game {

/// Registers CoinManager and Targets (safe to call more than once).
void registerProgressComponents();

}  // namespace game
