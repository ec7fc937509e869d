#pragma once
// The level hazards' and pickups' components, registered for the scene loader.
namespace game {

/// Registers DiamondCollect and MoveDiamond (safe to call more than once).
void registerHazardComponents();

}  // namespace game
