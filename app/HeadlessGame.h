#pragma once
// A headless game: the engine as app/EngineBuilder builds it (drawing optional), an in-memory
// settings store, the shipped content, and helpers to start a level and drag like a finger. The level validator,
// the game's tests and its benchmarks all play through it.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"
#include "platform/storage/SettingsStore.h"

namespace game {
class GamePlayManager;
class Level;
class PathCreater;
}  // namespace game

namespace app {

class HeadlessGame {
 public:
  struct Options {
    std::string screen = "1080x1920";
    bool render = false;
    bool drawEveryFrame = false;  ///< with render: draw every frame, not only those read
    /// Content read by an earlier game (parsed scenes, templates, art, sounds), to read it once.
    std::shared_ptr<fp::Resources::Cache> content;
    /// A folder with resources/ and scenes/ to play instead of the shipped game (test scenes).
    std::string contentRoot;
    /// The ad network answers with its adapters, so ads initialise; off, it reports none and no ad ever shows.
    bool advertising = false;
  };
  HeadlessGame();
  explicit HeadlessGame(Options options);
  /// Virtual: test worlds derive from it and are held as a HeadlessGame (their members must go too).
  virtual ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  /// Empty when the game is ready; otherwise why its systems could not start.
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] fp::Engine& engine() { return *engine_; }
  [[nodiscard]] fp::SettingsStore& settings() { return *store_; }

  /// Loads "GamePlay" on level n (from 1) and runs a few frames so walkers exist; false on failure.
  bool startLevel(int n, int settleFrames = 12);
  /// Starts as the app does: the content's build list, its first scene; false on failure.
  bool startApp(int settleFrames = 1);
  /// Starts in the scene `name` (the build list is the content's); false on failure.
  bool startScene(const std::string& name, int settleFrames = 1);
  /// The gameplay controller and the placed level of the current scene (null if none).
  [[nodiscard]] game::GamePlayManager* manager();
  [[nodiscard]] game::Level* level();
  /// The drawer whose object name contains `colour` ("Green", "Thief" ...).
  [[nodiscard]] game::PathCreater* drawer(const std::string& colour);

  /// Level canvas units to screen pixels on the current level.
  [[nodiscard]] fp::Vec2 toScreen(fp::Vec2 canvasPoint);
  /// The points a finger passes along a polyline of screen points, stepPx apart, up to `fraction` of it.
  [[nodiscard]] static std::vector<fp::Vec2> fingerPath(const std::vector<fp::Vec2>& screenPoints, float stepPx,
                                                        float fraction = 1);
  /// Pointer down at the first canvas point, one move per frame along the polyline, up at the end.
  void drag(const std::vector<fp::Vec2>& canvasPoints, float stepPx = 14, bool release = true, float fraction = 1);
  void frames(int n) { engine_->runFrames(n, kFrame); }
  void seconds(double s) { engine_->runSeconds(s, kFrame); }

  static constexpr float kFrame = fp::kFixedFrameTime;

 private:
  Options options_;
  std::string error_;
  std::unique_ptr<fp::SettingsStore> store_;
  std::unique_ptr<fp::Engine> engine_;
};

}  // namespace app
