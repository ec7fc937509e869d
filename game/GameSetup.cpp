#include "game/GameSetup.h"

#include <cstdlib>

#include "game/GameComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/input/ScreenProfile.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace game {

namespace {
bool hasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}
std::string noDisplayMessage(const std::string& why) {
  return "fourpaths: cannot open the game's window: " + why +
         "\nRun it headless instead, for example:\n"
         "  fourpaths --headless --frames 600 --level 1\n"
         "or drive it with an automation script (see docs/automation.md):\n"
         "  fourpaths --script play.jsonl --level 1";
}
}  // namespace

void registerAllComponents() {
  fp::registerPhysicsComponents();
  fp::registerTweenComponents();
  fp::registerRenderComponents();
  fp::registerUiComponents();
  fp::registerAudioComponents();
  registerGameComponents();
}

bool addEngineSystems(fp::Engine& engine, const SystemsConfig& config, std::string* error) {
  auto profile = fp::ScreenProfile::byName(config.screen);
  if (!profile) {
    if (error) *error = "fourpaths: unknown screen '" + config.screen + "' (use WxH, e.g. 1080x2400)";
    return false;
  }
  fp::Screen::setProfile(*profile);
  fp::Screen::setSleepTimeout(fp::Screen::kNeverSleep);
  fp::Device::setReachabilityOverride(config.online);
  fp::Device::setOpenUrlMode(config.headless ? fp::OpenUrlMode::Record : fp::OpenUrlMode::Launch);

  std::string err;
  const bool window = config.render && !config.headless;
  // SDL would quietly fall back to an invisible window; a player needs to hear there is no screen.
  if (window && !hasDisplay()) {
    if (error) *error = noDisplayMessage("no display found (DISPLAY and WAYLAND_DISPLAY are not set)");
    return false;
  }
  std::unique_ptr<fp::RenderSystem> render;
  if (config.render) render = fp::RenderSystem::create(config.headless ? fp::RenderSystem::Mode::Headless
                                                         : fp::RenderSystem::Mode::Window,
                                         profile->width, profile->height, &err);
  if (config.render && !render) {
    if (error) *error = noDisplayMessage(err);
    return false;
  }
  engine.addSystem(std::make_unique<fp::InputSystem>());
  engine.addSystem(std::make_unique<fp::UiSystem>());
  engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  engine.addSystem(std::make_unique<fp::TweenSystem>());
  engine.addSystem(std::make_unique<fp::AudioSystem>(config.headless ? fp::AudioOutput::Silent
                                                                     : fp::AudioOutput::Device));
  if (render) engine.addSystem(std::move(render));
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

bool quitRequested(fp::Engine& engine) {
  auto* input = engine.system<fp::InputSystem>();
  return input && input->quitRequested();
}

}  // namespace game
