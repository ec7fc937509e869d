#pragma once
// A headless game for tests: an engine with every system (drawing optional), an in-memory
// settings store, the shipped content, and helpers to start a level and drag like a finger.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/storage/SettingsStore.h"

namespace game {
class GamePlayManager;
class Level;
class PathCreater;
}  // namespace game

namespace fp::test {

class GameWorld {
 public:
  struct Options {
    std::string screen = "1080x1920";
    bool render = false;
  };
  GameWorld();
  explicit GameWorld(Options options);
  ~GameWorld();

  [[nodiscard]] Engine& engine() { return *engine_; }
  [[nodiscard]] SettingsStore& settings() { return *store_; }

  /// Loads "GamePlay" on level n (from 1) and runs a few frames so walkers exist.
  void startLevel(int n, int settleFrames = 12);
  /// The gameplay controller and the placed level of the current scene (null if none).
  [[nodiscard]] game::GamePlayManager* manager();
  [[nodiscard]] game::Level* level();
  /// The drawer whose object name contains `colour` ("Green", "Thief" ...).
  [[nodiscard]] game::PathCreater* drawer(const std::string& colour);

  /// Level canvas units to screen pixels on the current level.
  [[nodiscard]] Vec2 toScreen(Vec2 canvasPoint);
  /// Pointer down at the first point, moves every `stepPx` along the polyline, up at the end.
  void drag(const std::vector<Vec2>& canvasPoints, float stepPx = 14, bool release = true);
  void frames(int n) { engine_->runFrames(n, kFrame); }
  void seconds(double s) { engine_->runSeconds(s, kFrame); }

  static constexpr float kFrame = 1.0f / 60.0f;

 private:
  Options options_;
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace fp::test
