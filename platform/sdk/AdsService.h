#pragma once
// The ads service: initialisation, banner views, loads of the full-screen formats, and what the
// game needs to draw them (the banners on screen, the full-screen ad showing). One interface a
// vendor SDK could stand behind; SimulatedAds is the one that runs here.
//
//   auto& ads = fp::sdk::Sdk::ads();
//   ads.initialize([](const fp::sdk::InitializationStatus& s) { ... });
//   ads.loadInterstitial(unit, {}, [](std::shared_ptr<fp::sdk::InterstitialAd> ad, const fp::sdk::AdError* e) { ... });
//   auto banner = ads.createBanner({.unitId = unit, .size = fp::sdk::AdSize::banner(), .position = fp::sdk::AdPosition::Bottom});
//   banner->onBannerAdLoaded = [] { ... };
//   banner->loadAd({});
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AdObjects.h"
#include "platform/sdk/AdTypes.h"

namespace fp::sdk {

/// Completion of a full-screen load: the ad, or null and the error.
using FullScreenLoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;

/// The full-screen ad covering the game, as the game draws it.
struct FullScreenSession {
  AdFormat format = AdFormat::Interstitial;
  std::string unitId;
  double elapsed = 0;         ///< Real seconds on screen.
  double closableAfter = 0;   ///< The close control works from this many seconds on.
  double length = 0;          ///< Seconds of the advertisement (the reward is earned at the end).
  bool rewarded = false;      ///< It pays a reward when watched to the end.
  bool rewardEarned = false;  ///< The reward has been earned.
  [[nodiscard]] bool closable() const { return elapsed + 1e-9 >= closableAfter; }
  [[nodiscard]] double secondsUntilClosable() const { return closable() ? 0 : closableAfter - elapsed; }
};

class AdsService {
 public:
  virtual ~AdsService() = default;

  /// Starts the service; onDone gets every adapter's state, on the main thread.
  virtual void initialize(std::function<void(const InitializationStatus&)> onDone) = 0;
  /// Ad events on the main thread (the simulation always does; a vendor SDK may need telling).
  virtual void setRaiseAdEventsOnMainThread(bool on) = 0;

  /// A new banner view made from `def`; nothing is requested until loadAd.
  [[nodiscard]] virtual std::shared_ptr<BannerView> createBanner(const BannerViewDef& def) = 0;
  [[nodiscard]] std::shared_ptr<BannerView> createBanner(std::string unitId, AdSize size, AdPosition position) {
    return createBanner(BannerViewDef{std::move(unitId), size, position});
  }
  /// Loads one full-screen ad as `def` asks (not Banner); onDone runs on the main thread.
  virtual void loadFullScreen(const FullScreenAdDef& def, FullScreenLoadCallback onDone) = 0;
  void loadFullScreen(AdFormat format, std::string unitId, const AdRequest& request, FullScreenLoadCallback onDone) {
    FullScreenAdDef def;
    def.format = format;
    def.unitId = std::move(unitId);
    def.request = request;
    loadFullScreen(def, std::move(onDone));
  }
  void loadInterstitial(std::string unitId, const AdRequest& r, FullScreenLoadCallback cb) {
    loadFullScreen(AdFormat::Interstitial, std::move(unitId), r, std::move(cb));
  }
  void loadRewarded(std::string unitId, const AdRequest& r, FullScreenLoadCallback cb) {
    loadFullScreen(AdFormat::Rewarded, std::move(unitId), r, std::move(cb));
  }
  void loadRewardedInterstitial(std::string unitId, const AdRequest& r, FullScreenLoadCallback cb) {
    loadFullScreen(AdFormat::RewardedInterstitial, std::move(unitId), r, std::move(cb));
  }
  void loadAppOpen(std::string unitId, ScreenOrientation orientation, const AdRequest& r, FullScreenLoadCallback cb) {
    loadFullScreen(FullScreenAdDef{AdFormat::AppOpen, std::move(unitId), r, orientation}, std::move(cb));
  }

  // What the game draws and the player (or a script) does.
  /// Banners drawn now (visible, loaded, not destroyed), oldest first.
  [[nodiscard]] virtual std::vector<std::shared_ptr<BannerView>> bannersOnScreen() const = 0;
  /// The full-screen ad on screen, if any (format Banner: the page a banner tap opened).
  [[nodiscard]] virtual std::optional<FullScreenSession> fullScreenSession() const = 0;
  /// The player tapped a banner on screen: it raises clicked and opened full-screen content and
  /// puts the advertiser's page up as a full-screen session; false when nothing opened.
  virtual bool tapBanner(BannerView& view) = 0;
  /// The player pressed close: true if the ad closed (false before its countdown ends, or with none up).
  virtual bool closeFullScreen() = 0;
  /// Plays the full-screen ad on screen to its end (its reward is earned at the next frame).
  virtual void watchToEnd() = 0;
  /// Advances the service by real seconds: due loads and events are raised (main thread).
  virtual void tick(double realSeconds) = 0;

  // Called by the ad objects.
  virtual void loadBanner(BannerView& view, const AdRequest& request) = 0;
  virtual void showFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onEarned) = 0;
};

}  // namespace fp::sdk
