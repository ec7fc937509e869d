#include "app/Runtime.h"

#include <chrono>

#include "app/Display.h"
#include "app/EngineBuilder.h"
#include "app/FramePacer.h"
#include "game/GameSetup.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/level_play/SavedKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/net/WebClient.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/TtfLibrary.h"
#include "platform/render/WindowPresenter.h"
#include "platform/storage/DataDirectory.h"
#include "platform/storage/SettingsStore.h"

namespace app {
Runtime::Runtime(Options options) : options_(std::move(options)), started_(std::chrono::steady_clock::now()) {}

Runtime::~Runtime() {
  fp::WebClient::shutdown();  // downloads still running are cancelled; quitting never waits on a server
  fp::SvgLibrary::awaitPreload();  // before exit's handlers: the loads register some of their own
  fp::TtfLibrary::awaitPreload();
  engine_.reset();  // components may write settings while they are destroyed
  if (store_) store_->endFrame();
  fp::SettingsStore::setCurrent(nullptr);
  fp::RasterDiskCache::setShared(nullptr);
}

bool Runtime::start(std::string* error) {
  fp::log::setPrintLevel(options_.verbose ? fp::LogLevel::Debug : fp::LogLevel::Warning);
  // A window's display connects (some 25 ms under X11) on another thread while the saved progress
  // opens, the engine is built and the first scene loads: none of these makes an SDL video call.
  const bool window = !options_.headless && !options_.script && hasDisplay();
  if (window) fp::WindowPresenter::connectEarly();
  else preloadWebLibrary();
  const bool started = startWithoutWindow(window, error);
  if (window) fp::WindowPresenter::awaitConnection();  // from here on SDL may be called again
  if (!started) return false;
  if (window && !openWindow(*engine_, engineConfig(window), error)) return false;
  windowed_ = window;
  return true;
}

EngineConfig Runtime::engineConfig(bool window) const {
  EngineConfig config;
  config.headless = options_.headless || options_.script.has_value();
  config.windowLater = window;
  config.screen = options_.screen;
  config.online = options_.online;
  config.seed = options_.seed;
  config.contentRoot = options_.content;
  config.settings = store_.get();
  config.sdkConfig = options_.sdkConfig;
  config.dataDir = fp::dataDirectory(options_.dataDir).string();
  return config;
}

void Runtime::preloadWebLibrary() {
  // The menu's first frame asks for the cross-promotion panel: its web library loads meanwhile on
  // another core (the destructor's WebClient::shutdown() waits for that load).
  if (options_.online != false) fp::WebClient::prepareInBackground();
}

bool Runtime::startWithoutWindow(bool window, std::string* error) {
  store_ = fp::SettingsStore::open(fp::dataDirectory(options_.dataDir) / "settings.db", game::savedKeysStoreDef());
  fp::SettingsStore::setCurrent(store_.get());
  // A window's web library starts loading only now, once the display connection has had the time
  // the store took as a head start: SDL's video set-up begins with a library look-up, and the
  // dynamic loader serves one thread at a time, so behind such a load it waited 10-25 ms.
  if (window) preloadWebLibrary();
  // The full-screen art rasterised by an earlier run is read back instead of made again.
  fp::RasterDiskCache::setShared(std::make_shared<fp::RasterDiskCache>(fp::dataDirectory(options_.dataDir) / "rasters"));
  if (options_.promoBase) game::CP_Manager::setAddressBase(*options_.promoBase);
  engine_ = buildEngine(engineConfig(window), error);
  return engine_ && loadFirstScene(error);
}

bool Runtime::loadFirstScene(std::string* error) {
  fp::SceneManager& scenes = engine_->scenes();
  if (!scenes.loadBuildList()) {
    if (error) *error = "fourpaths: the build list scenes/build.json cannot be read";
    return false;
  }
  if (options_.level) {
    const int shipped = game::shippedLevelCount(engine_->resources());
    if (*options_.level > shipped) {
      if (error)
        *error = "fourpaths: --level expects a level from 1 to " + std::to_string(shipped) +
                 " (the shipped levels), not " + std::to_string(*options_.level);
      refusedOption_ = true;
      return false;
    }
  }
  game::StartRequest req;
  req.scene = options_.scene;
  req.level = options_.level;
  if (!game::startGame(*engine_, req, error)) return false;
  return true;
}

void Runtime::step() { engine_->runFrame(fp::kFixedFrameTime); }

int Runtime::run() {
  if (!windowed_) {
    int frames = options_.frames.value_or(1);
    for (int i = 0; i < frames; ++i) step();
    return saveScreenshot() ? 0 : 1;
  }
  return runWindow();
}

int Runtime::runWindow() {
  // Real frame times, paced to the display: the loop sleeps between frames instead of spinning.
  const fp::WindowPresenter* presenter = nullptr;
  if (auto* render = engine_->system<fp::RenderSystem>()) presenter = render->renderer().presenter();
  FramePacer pacer(presenter ? presenter->refreshRate() : 0, PacingClock::steady());
  long presented = 0;
  bool waited = false;
  while (!game::quitRequested(*engine_) && !(options_.frames && engine_->time().frameCount >= *options_.frames)) {
    engine_->runFrame(pacer.nextFrame(waited));
    const long now = presenter ? presenter->framesPresented() : 0;
    if (presented == 0 && now > 0) {
      logFirstPresent();
      // The splash, a few frames on, is the first with art, and the menu after it the first with
      // text: their libraries load meanwhile, after the start-up they would only have slowed (the
      // web library's load waits for them otherwise).
      if (!options_.frames || *options_.frames > engine_->time().frameCount) {
        fp::SvgLibrary::preloadInBackground();
        fp::TtfLibrary::preloadInBackground();
      }
    }
    waited = now > presented && presenter->presentWaitsForDisplay();
    presented = now;
  }
  return saveScreenshot() ? 0 : 1;
}

void Runtime::logFirstPresent() const {
  using namespace std::chrono;
  const auto unixMicros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  const auto sinceStart = duration_cast<milliseconds>(steady_clock::now() - started_).count();
  // Read by bench/window_startup.py; the unix time lets it count the process's start-up too.
  std::string line = "window: first frame presented at ";  // appended: g++ 12 -O3 warns on literal + string
  line += std::to_string(unixMicros / 1000000);
  line += '.';
  line += std::to_string(1000000 + unixMicros % 1000000).substr(1);
  line += " s (unix time), ";
  line += std::to_string(sinceStart);
  line += " ms after the run began";
  fp::log::debug(line);
}

bool Runtime::saveScreenshot() {
  if (!options_.screenshot) return true;
  auto* render = engine_->system<fp::RenderSystem>();
  if (render && render->saveScreenshot(*options_.screenshot)) return true;
  fp::log::error("cannot save the screenshot to " + *options_.screenshot);
  return false;
}

}  // namespace app
