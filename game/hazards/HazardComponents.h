#pragma once
// The level hazards' and pickups' components, registered for the scene loader.
namespace game {

/// Registers the diamonds, obstacles, roads and vehicles, and barriers (safe to call more than once).
void registerHazardComponents();

}  // namespace game
