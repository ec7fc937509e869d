#include "app/Runtime.h"


#include <chrono>

#include "game/GameSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SettingsStore.h"

namespace app {
namespace {

// Makes each frame's settings writes durable once the frame is over.
class StorageSystem : public fp::System {
 public:
  explicit StorageSystem(fp::SettingsStore& store) : store_(store) {}
  void endFrame(fp::Engine&) override { store_.endFrame(); }

 private:
  fp::SettingsStore& store_;
};

}  // namespace

Runtime::Runtime(Options options) : options_(std::move(options)) {}

Runtime::~Runtime() {
  engine_.reset();  // components may write settings while they are destroyed
  if (store_) store_->endFrame();
  fp::SettingsStore::setCurrent(nullptr);
}

bool Runtime::start(std::string* error) {
  fp::log::setPrintLevel(options_.verbose ? fp::LogLevel::Debug : fp::LogLevel::Warning);
  store_ = fp::SettingsStore::open(fp::dataDirectory(options_.dataDir) / "settings.db");
  fp::SettingsStore::setCurrent(store_.get());

  engine_ = std::make_unique<fp::Engine>();
  engine_->random().seed(options_.seed);
  if (options_.content) engine_->resources().setContentRoot(*options_.content);
  registerComponents();
  addSystems(error);
  if (error && !error->empty()) return false;
  return loadFirstScene(error);
}

void Runtime::registerComponents() { game::registerAllComponents(); }

void Runtime::addSystems(std::string* error) {
  game::SystemsConfig cfg;
  cfg.headless = options_.headless || options_.script.has_value();
  cfg.screen = options_.screen;
  cfg.online = options_.online;
  engine_->addSystem(std::make_unique<StorageSystem>(*store_));
  std::string err;
  if (!game::addEngineSystems(*engine_, cfg, &err)) {
    if (error) *error = err;
    return;
  }
  windowed_ = !cfg.headless;
}

bool Runtime::loadFirstScene(std::string* error) {
  fp::SceneManager& scenes = engine_->scenes();
  if (!scenes.loadBuildList()) {
    if (error) *error = "fourpaths: the build list scenes/build.json cannot be read";
    return false;
  }
  game::StartRequest req;
  req.scene = options_.scene;
  req.level = options_.level;
  if (!game::startGame(*engine_, req, error)) return false;
  return true;
}

void Runtime::step() { engine_->runFrame(headlessFrameTime()); }

int Runtime::run() {
  if (!windowed_) {
    int frames = options_.frames.value_or(1);
    for (int i = 0; i < frames; ++i) step();
    return saveScreenshot() ? 0 : 1;
  }
  // The window loop: real frame times, clamped so a stall does not jump the game ahead.
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!game::quitRequested(*engine_)) {
    auto now = clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    if (dt > 0.1f) dt = 0.1f;
    engine_->runFrame(dt);
    if (options_.frames && engine_->time().frameCount >= *options_.frames) break;
  }
  return saveScreenshot() ? 0 : 1;
}

bool Runtime::saveScreenshot() {
  if (!options_.screenshot) return true;
  auto* render = engine_->system<fp::RenderSystem>();
  if (render && render->saveScreenshot(*options_.screenshot)) return true;
  fp::log::error("cannot save the screenshot to " + *options_.screenshot);
  return false;
}

}  // namespace app
