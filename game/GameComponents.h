#pragma once
// The game's components, registered for the scene loader.
#include <optional>

namespace fp {
class Engine;
}

namespace game {

/// Registers every component of the game (idempotent).
void registerGameComponents();
/// Points the game at a level number from 1 (when given) before the first frame runs.
void applyStartLevel(fp::Engine& engine, std::optional<int> level);

}  // namespace game
