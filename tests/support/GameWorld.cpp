/*
 * Sets up a headless game for tests and plays it through injected pointer input. The constructor
 * makes the settings store, the engine and its systems in that order, and startLevel then begins a
 * game and runs frames until it has settled. The lookups search the live engine on each call, and
 * drag relies on them through toScreen to turn canvas points into pixels.
 */
#include "support/GameWorld.h"

#include <cmath>
#include <stdexcept>

#include "game/GameSetup.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace fp::test {

GameWorld::GameWorld() : GameWorld(Options{}) {}

GameWorld::GameWorld(Options options) : options_(std::move(options)) {
  store_ = SettingsStore::openInMemory();
  SettingsStore::setCurrent(store_.get());
  Input::reset();
  engine_ = std::make_unique<Engine>();
  game::registerAllComponents();
  game::SystemsConfig cfg;
  cfg.headless = true;
  cfg.render = options_.render;
  cfg.screen = options_.screen;
  std::string err;
  if (!game::addEngineSystems(*engine_, cfg, &err)) throw std::runtime_error(err);
  engine_->scenes().setBuildList({"GamePlay"});
}

GameWorld::~GameWorld() {
  // The engine goes first, while the store is still current, so teardown code that reads settings
  // still finds them.
  engine_.reset();
  SettingsStore::setCurrent(nullptr);
}

void GameWorld::startLevel(int n, int settleFrames) {
  game::StartRequest req;
  req.level = n;
  std::string err;
  if (!game::startGame(*engine_, req, &err)) throw std::runtime_error(err);
  frames(settleFrames);
}

game::GamePlayManager* GameWorld::manager() { return engine_->findObjectOfType<game::GamePlayManager>(); }

game::Level* GameWorld::level() {
  game::GamePlayManager* m = manager();
  return m ? m->currentLevel.get() : nullptr;
}

game::PathCreater* GameWorld::drawer(const std::string& colour) {
  for (auto* d : engine_->findObjectsOfType<game::PathCreater>())
    if (d->object().name().find(colour) != std::string::npos) return d;
  return nullptr;
}

Vec2 GameWorld::toScreen(Vec2 p) {
  game::Level* l = level();
  Camera* cam = Camera::main();
  // Without a level or a main camera the point comes back unconverted.
  if (!l || !cam) return p;
  return cam->worldToScreenPoint(l->transform().transformPoint({p.x, p.y, 0})).xy();
}

void GameWorld::drag(const std::vector<Vec2>& canvasPoints, float stepPx, bool release) {
  std::vector<Vec2> px;
  for (Vec2 p : canvasPoints) px.push_back(toScreen(p));
  Input::injectPointerDown(px.front());
  frames(1);
  Vec2 last = px.front();
  for (size_t i = 1; i < px.size(); ++i) {
    const float len = Vec2::distance(px[i - 1], px[i]);
    // A 25 px segment with stepPx 10 gives ceil(2.5) = 3 moves, the last on the corner; a repeated
    // point still gives one. The caller must pass at least one point and a stepPx above zero.
    const int steps = std::max(1, int(std::ceil(len / stepPx)));
    for (int s = 1; s <= steps; ++s) {
      last = px[i - 1] + (px[i] - px[i - 1]) * (float(s) / float(steps));
      Input::injectPointerMove(last);
      frames(1);
    }
  }
  if (!release) return;
  Input::injectPointerUp(last);
  frames(1);
}

}  // namespace fp::test
