/*
 * Builds an engine over an in-memory settings store, starts a scene in it, and plays by injecting
 * pointer events and running frames. The start methods need an empty error_, and a failure
 * recorded there also blocks later starts. Canvas points pass through toScreen, then fingerPath,
 * then into the static input, one event per frame.
 */
#include "app/HeadlessGame.h"

#include <algorithm>
#include <cmath>

#include "app/EngineBuilder.h"
#include "game/GameSetup.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace app {

HeadlessGame::HeadlessGame() : HeadlessGame(Options{}) {}

// The store becomes current and the input is reset before buildEngine runs, so the systems start
// with both in place. Both calls are static, so they are not tied to one game object.
HeadlessGame::HeadlessGame(Options options) : options_(std::move(options)) {
  store_ = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(store_.get());
  fp::Input::reset();
  EngineConfig config;
  config.render = options_.render;
  config.drawEveryFrame = options_.drawEveryFrame;
  config.screen = options_.screen;
  config.sharedContent = options_.content;
  // An empty string leaves the optional unset, rather than naming an empty folder.
  if (!options_.contentRoot.empty()) config.contentRoot = options_.contentRoot;
  config.settings = store_.get();
  config.advertising = options_.advertising;
  engine_ = buildEngine(config, &error_);
  // A game that cannot start still has an engine, so that callers can report error() and stop.
  if (!engine_) {
    engine_ = std::make_unique<fp::Engine>();
    return;
  }
  engine_->scenes().setBuildList({"GamePlay"});
}

HeadlessGame::~HeadlessGame() {
  // The engine was given a raw pointer to the store, so it goes first, while the store is alive
  // and current. The current pointer is then cleared before the member store is freed.
  engine_.reset();
  fp::SettingsStore::setCurrent(nullptr);
}

bool HeadlessGame::startLevel(int n, int settleFrames) {
  if (!error_.empty()) return false;
  game::StartRequest req;
  req.level = n;
  if (!game::startGame(*engine_, req, &error_)) return false;
  frames(settleFrames);
  return true;
}

bool HeadlessGame::startApp(int settleFrames) {
  if (!error_.empty()) return false;
  // The constructor set a list of one scene; this start needs the content's own.
  if (!engine_->scenes().loadBuildList()) {
    error_ = "the build list cannot be read";
    return false;
  }
  if (!game::startGame(*engine_, {}, &error_)) return false;
  frames(settleFrames);
  return true;
}

bool HeadlessGame::startScene(const std::string& name, int settleFrames) {
  if (!error_.empty()) return false;
  if (!engine_->scenes().loadBuildList()) {
    error_ = "the build list cannot be read";
    return false;
  }
  game::StartRequest req;
  req.scene = name;
  if (!game::startGame(*engine_, req, &error_)) return false;
  frames(settleFrames);
  return true;
}

game::GamePlayManager* HeadlessGame::manager() { return engine_->findObjectOfType<game::GamePlayManager>(); }

game::Level* HeadlessGame::level() {
  game::GamePlayManager* m = manager();
  return m ? m->currentLevel.get() : nullptr;
}

// Matches a case-sensitive part of the name and returns the first hit, or null.
game::PathCreater* HeadlessGame::drawer(const std::string& colour) {
  for (auto* d : engine_->findObjectsOfType<game::PathCreater>())
    if (d->object().name().find(colour) != std::string::npos) return d;
  return nullptr;
}

// Without a level or a main camera the point comes back unchanged.
fp::Vec2 HeadlessGame::toScreen(fp::Vec2 p) {
  game::Level* l = level();
  fp::Camera* cam = fp::Camera::main();
  if (!l || !cam) return p;
  return cam->worldToScreenPoint(l->transform().transformPoint({p.x, p.y, 0})).xy();
}

// Each segment is cut into equal steps no longer than stepPx: 100 px at 14 gives 8 steps of 12.5.
// With fraction 0.5 the walk stops after 4 points, at 50 px. The starting point is left out, since
// drag presses there.
std::vector<fp::Vec2> HeadlessGame::fingerPath(const std::vector<fp::Vec2>& screen, float stepPx, float fraction) {
  float total = 0;
  for (size_t i = 1; i < screen.size(); ++i) total += fp::Vec2::distance(screen[i - 1], screen[i]);
  const float limit = total * fraction;
  std::vector<fp::Vec2> out;
  float walked = 0;
  for (size_t i = 1; i < screen.size() && walked < limit; ++i) {
    const fp::Vec2 a = screen[i - 1], b = screen[i];
    const float len = fp::Vec2::distance(a, b);
    const int steps = std::max(1, int(std::ceil(len / stepPx)));
    for (int s = 1; s <= steps && walked < limit; ++s) {
      out.push_back(a + (b - a) * (float(s) / float(steps)));
      walked += len / float(steps);
    }
  }
  return out;
}

void HeadlessGame::drag(const std::vector<fp::Vec2>& canvasPoints, float stepPx, bool release, float fraction) {
  if (canvasPoints.empty()) return;
  std::vector<fp::Vec2> px;
  // All points are converted before any frame runs, so later camera or level movement does not
  // bend the path.
  for (fp::Vec2 p : canvasPoints) px.push_back(toScreen(p));
  fp::Input::injectPointerDown(px.front());
  frames(1);
  fp::Vec2 last = px.front();
  for (fp::Vec2 p : fingerPath(px, stepPx, fraction)) {
    fp::Input::injectPointerMove(p);
    frames(1);
    last = p;
  }
  // Without release the pointer stays down after the last move.
  if (!release) return;
  fp::Input::injectPointerUp(last);
  frames(1);
}

}  // namespace app
