#pragma once
// Putting the game together: every component registered, every engine system added, and the
// first scene (or a chosen level) started. The app and the end-to-end tests both use this.
#include <optional>
#include <string>

namespace fp {
class Engine;
}

namespace game {

struct SystemsConfig {
  bool headless = true;
  std::string screen = "1080x1920";  ///< a screen profile name or WxH
  std::optional<bool> online;        ///< forced network reachability, or the real check
  bool render = true;                ///< false: no drawing at all (level validation, fast tests)
};

struct StartRequest {
  std::optional<std::string> scene;  ///< a scene by name instead of the build list's first
  std::optional<int> level;          ///< a level number from 1: starts "GamePlay" on that level
};

/// Registers the engine's and the game's components with the component registry (idempotent).
void registerAllComponents();
/// Adds physics, tweens, input, rendering and audio to an engine; false with *error if one cannot start.
bool addEngineSystems(fp::Engine& engine, const SystemsConfig& config, std::string* error);
/// Loads the first scene (or the requested one, or the requested level); false with *error on failure.
bool startGame(fp::Engine& engine, const StartRequest& request, std::string* error);
/// True once the player closed the window.
[[nodiscard]] bool quitRequested(fp::Engine& engine);

}  // namespace game
