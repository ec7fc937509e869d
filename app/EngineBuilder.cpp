#include "app/EngineBuilder.h"

#include <filesystem>

#include "app/Display.h"
#include "game/GameSetup.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/Device.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/input/ScreenProfile.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Sdk.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

// Makes each frame's settings writes durable once the frame is over.
class SettingsSystem : public fp::System {
 public:
  explicit SettingsSystem(fp::SettingsStore& store) : store_(store) {}
  void endFrame(fp::Engine&) override { store_.endFrame(); }

 private:
  fp::SettingsStore& store_;
};

// SDL would quietly fall back to an invisible window; a player needs to hear there is no screen.
bool displayFound(const EngineConfig& config, std::string* error) {
  if (config.headless || hasDisplay()) return true;
  if (error) *error = noDisplayMessage("no display found (DISPLAY and WAYLAND_DISPLAY are not set)");
  return false;
}

std::unique_ptr<fp::RenderSystem> makeRenderer(const EngineConfig& config, const fp::ScreenProfile& profile,
                                               std::string* error) {
  if (!displayFound(config, error)) return nullptr;
  std::string why;
  auto render = fp::RenderSystem::create(config.headless ? fp::RenderSystem::Mode::Headless
                                                         : fp::RenderSystem::Mode::Window,
                                         profile.width, profile.height, &why);
  if (!render && error) *error = noDisplayMessage(why);
  return render;
}

// The ads, consent and analytics services, from their configuration file. Content without a file
// of its own (test content) runs on the defaults; a file that is there must be valid.
bool installServices(fp::Engine& engine, const EngineConfig& config, std::string* error) {
  const std::filesystem::path file =
      config.sdkConfig ? std::filesystem::path(*config.sdkConfig) : engine.resources().resolve("sdk", ".json");
  std::string why;
  std::error_code ec;
  auto sdk = !config.sdkConfig && !std::filesystem::exists(file, ec) ? std::optional(fp::sdk::SdkConfig{})
                                                                      : fp::sdk::SdkConfig::load(file, &why);
  if (!sdk) {
    if (error) *error = "fourpaths: the services' configuration " + why + " (see docs/sdk.md)";
    return false;
  }
  if (!config.advertising) sdk->ads.adapters.clear();
  fp::sdk::Sdk::install(*sdk, config.dataDir);
  return true;
}

}  // namespace

std::unique_ptr<fp::Engine> buildEngine(const EngineConfig& config, std::string* error) {
  auto profile = fp::ScreenProfile::byName(config.screen);
  if (!profile) {
    if (error) *error = "fourpaths: unknown screen '" + config.screen + "' (use WxH, e.g. 1080x2400)";
    return nullptr;
  }
  fp::Screen::setProfile(*profile);
  fp::Screen::setSleepTimeout(fp::Screen::kNeverSleep);
  fp::Device::setReachabilityOverride(config.online);
  fp::Device::setOpenUrlMode(config.headless ? fp::OpenUrlMode::Record : fp::OpenUrlMode::Launch);

  auto engine = std::make_unique<fp::Engine>();
  std::unique_ptr<fp::RenderSystem> render;
  const bool later = config.render && config.windowLater && !config.headless;
  if (config.render && !later && !(render = makeRenderer(config, *profile, error))) return nullptr;
  if (later && !displayFound(config, error)) return nullptr;  // said now, not after the scene loads
  engine->random().seed(config.seed);
  if (config.sharedContent) engine->resources().shareCache(config.sharedContent);
  if (config.contentRoot) engine->resources().setContentRoot(*config.contentRoot);
  game::registerAllComponents();
  if (!installServices(*engine, config, error)) return nullptr;

  // The systems in frame order: at each point of the frame (Engine.h) their hooks run in the order
  // added. Input reads the pointer and keys before the UI delivers them, in the same frame; the
  // settings are durable before the audio and the drawing of the frame.
  if (config.settings) engine->addSystem(std::make_unique<SettingsSystem>(*config.settings));
  auto* input = engine->addSystem(std::make_unique<fp::InputSystem>());
  // Minimised or unfocused is the background; the app-open ad waits for the way back.
  input->setWindowFocusHandler([](bool foreground) {
    fp::sdk::Sdk::appState().notify(foreground ? fp::sdk::AppState::Foreground : fp::sdk::AppState::Background);
  });
  // The services raise their answers and events right after input, before the UI and updates.
  engine->addSystem(std::make_unique<fp::sdk::SdkSystem>());
  engine->addSystem(std::make_unique<fp::UiSystem>());
  engine->addSystem(std::make_unique<fp::PhysicsSystem>());
  engine->addSystem(std::make_unique<fp::TweenSystem>());
  // A window opens its sound device after the first frame, which it then shows sooner.
  engine->addSystem(std::make_unique<fp::AudioSystem>(config.headless ? fp::AudioOutput::Silent
                                                                      : fp::AudioOutput::DeviceAfterFirstFrame));
  if (render) {
    // Headless, a frame is drawn only when a screenshot or a pixel read asks for it.
    render->setDrawOnDemand(config.headless && !config.drawEveryFrame);
    engine->addSystem(std::move(render));
  }
  return engine;
}

bool openWindow(fp::Engine& engine, const EngineConfig& config, std::string* error) {
  auto render = makeRenderer(config, fp::Screen::profile(), error);  // the profile buildEngine made current
  if (!render) return false;
  engine.addSystem(std::move(render));  // drawing comes last in the frame, as buildEngine orders it
  return true;
}

}  // namespace app
