#pragma once
// The one way to assemble the engine: configuration in, engine out. The shipped game, the
// headless game of the tests and the level validator, and the benchmarks all build it here, so
// they run the same systems in the same order.
//
//   app::EngineConfig config;
//   config.render = false;
//   std::string error;
//   std::unique_ptr<fp::Engine> engine = app::buildEngine(config, &error);
//   if (!engine) fail(error);
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"

namespace fp {
class SettingsStore;
}

namespace app {

struct EngineConfig {
  bool headless = true;              ///< no window, silent audio, web addresses recorded rather than opened
  bool render = true;                ///< false: no drawing at all (level validation, fast tests)
  bool drawEveryFrame = false;       ///< headless: draw unread frames too (else only when read)
  std::string screen = "1080x1920";  ///< a screen profile name or WxH
  std::optional<bool> online;        ///< forced network reachability, or the real check
  unsigned long long seed = 1;       ///< the engine's random seed
  std::optional<std::string> contentRoot;                ///< a folder with resources/ and scenes/
  std::shared_ptr<fp::Resources::Cache> sharedContent;   ///< content read by an earlier engine
  fp::SettingsStore* settings = nullptr;                 ///< made durable at the end of each frame
  std::optional<std::string> sdkConfig;  ///< the ads, consent and analytics services' file; none: resources/sdk.json
  std::string dataDir;                   ///< where the analytics file goes; empty: no file
  bool advertising = true;               ///< false: the ad network reports no adapter, so ads never initialise
  /// A window's drawing is added later by openWindow(): the engine and the first scene are then
  /// built while the display still connects, since building them calls no SDL video function.
  bool windowLater = false;
};

/// Every component registered, the platform services set (screen, reachability, addresses) and
/// the systems added in frame order (written once, in EngineBuilder.cpp). Null with *error when a
/// system cannot start (an unknown screen, no display for a window).
[[nodiscard]] std::unique_ptr<fp::Engine> buildEngine(const EngineConfig& config, std::string* error);

/// Opens the window and adds its drawing as the last system, for an engine built with
/// windowLater; false with *error when it cannot open. Call it on the main thread once the
/// display is connected (fp::WindowPresenter::awaitConnection).
[[nodiscard]] bool openWindow(fp::Engine& engine, const EngineConfig& config, std::string* error);

}  // namespace app
