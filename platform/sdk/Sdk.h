#pragma once
// The services of this process: ads, consent, analytics, game analytics, the main-thread
// executor and the app-state notifier. install() replaces them all (the game does it once at
// start-up, each test for itself); until then defaults built from an empty configuration serve.
//
//   fp::sdk::Sdk::install(*fp::sdk::SdkConfig::load("resources/sdk.json", &err), dataDir);
//   engine.addSystem(std::make_unique<fp::sdk::SdkSystem>());   // drives them every frame
#include <filesystem>
#include <memory>

#include "platform/core/System.h"
#include "platform/sdk/AdsService.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AppStateNotifier.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/GameMetrics.h"
#include "platform/sdk/MainThreadExecutor.h"
#include "platform/sdk/SdkConfig.h"

namespace fp::sdk {

class Sdk {
 public:
  /// Replaces every service with fresh ones built from config; dataDir holds the analytics file (empty: none).
  static void install(const SdkConfig& config, const std::filesystem::path& dataDir = {});
  /// Replaces the ads service only (a vendor SDK, or a test's own).
  static void setAds(std::shared_ptr<AdsService> ads);
  /// Drops every service (the next use builds defaults).
  static void uninstall();

  [[nodiscard]] static AdsService& ads();
  [[nodiscard]] static ConsentService& consent();
  [[nodiscard]] static AnalyticsService& analytics();
  [[nodiscard]] static GameMetrics& gameMetrics();
  [[nodiscard]] static MainThreadExecutor& mainThread();
  [[nodiscard]] static AppStateNotifier& appState();
  [[nodiscard]] static const SdkConfig& config();  ///< What the services were built from.

  /// Runs posted steps, then lets the services raise what fell due (once a frame, main thread).
  static void pump(double realSeconds);
};

/// Drives the services from the frame: pump() in the input phase, with the frame's real length.
class SdkSystem : public System {
 public:
  void input(Engine& engine) override;
};

}  // namespace fp::sdk
