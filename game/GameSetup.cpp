#include "game/GameSetup.h"

#include "game/GameComponents.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

#if __has_include("platform/physics/PhysicsComponents.h")
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSystem.h"
#define FP_HAS_PHYSICS 1
#endif
#if __has_include("platform/tween/TweenSystem.h")
#include "platform/tween/TweenSystem.h"
#define FP_HAS_TWEEN 1
#endif

namespace game {

void registerAllComponents() {
#ifdef FP_HAS_PHYSICS
  fp::registerPhysicsComponents();
#endif
#ifdef FP_HAS_TWEEN
  fp::registerTweenComponents();
#endif
  registerGameComponents();
}

bool addEngineSystems([[maybe_unused]] fp::Engine& engine, const SystemsConfig& config, std::string* error) {
  (void)config;
  (void)error;
#ifdef FP_HAS_PHYSICS
  engine.addSystem(std::make_unique<fp::PhysicsSystem>());
#endif
#ifdef FP_HAS_TWEEN
  engine.addSystem(std::make_unique<fp::TweenSystem>());
#endif
  return true;
}

bool startGame(fp::Engine& engine, const StartRequest& request, std::string* error) {
  fp::SceneManager& scenes = engine.scenes();
  std::string first;
  if (request.scene) first = *request.scene;
  else if (request.level) first = "GamePlay";
  else if (!scenes.buildList().empty()) first = scenes.buildList().front();
  if (first.empty()) {
    if (error) *error = "fourpaths: the build list scenes/build.json names no scene";
    return false;
  }
  if (!scenes.loadNow(first)) {
    if (error) *error = "fourpaths: the scene '" + first + "' cannot be loaded (see the lines above)";
    return false;
  }
  applyStartLevel(engine, request.level);
  return true;
}

bool quitRequested(fp::Engine&) { return false; }

}  // namespace game
