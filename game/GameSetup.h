#pragma once
// The game's part of starting up: every component registered, and the first scene (or a chosen
// level) started. The engine itself is assembled in app/EngineBuilder.
#include <optional>
#include <string>

namespace fp {
class Engine;
class Resources;
}  // namespace fp

namespace game {

struct StartRequest {
  std::optional<std::string> scene;  ///< a scene by name instead of the build list's first
  std::optional<int> level;          ///< a level number from 1: starts "GamePlay" on that level
};

/// Registers the engine's and the game's components with the component registry (idempotent).
void registerAllComponents();
/// Loads the first scene (or the requested one, or the requested level); false with *error on failure.
bool startGame(fp::Engine& engine, const StartRequest& request, std::string* error);
/// The number of shipped levels: templates "Prefebs/Levels/1", "2", ... without a gap.
[[nodiscard]] int shippedLevelCount(const fp::Resources& resources);
/// True once the player closed the window.
[[nodiscard]] bool quitRequested(fp::Engine& engine);

}  // namespace game
