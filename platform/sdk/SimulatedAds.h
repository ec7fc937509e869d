#pragma once
// The ads service that runs on this machine: an ad network simulated from the configuration
// (fill per unit, latency, scripted outcomes, the adapter map, a seed). Offline, no request
// fills. Every answer and event is raised from tick(), that is at the start of a frame on the
// main thread, never inside the call that asked for it.
#include <memory>
#include <random>
#include <vector>

#include "platform/sdk/AdsService.h"
#include "platform/sdk/SdkConfig.h"

namespace fp::sdk {

class SimulatedAds : public AdsService, public std::enable_shared_from_this<SimulatedAds> {
 public:
  explicit SimulatedAds(AdsConfig config);

  void initialize(std::function<void(const InitializationStatus&)> onDone) override;
  void setRaiseAdEventsOnMainThread(bool on) override { mainThreadEvents_ = on; }
  [[nodiscard]] bool raisesAdEventsOnMainThread() const { return mainThreadEvents_; }
  using AdsService::createBanner;
  using AdsService::loadFullScreen;
  [[nodiscard]] std::shared_ptr<BannerView> createBanner(const BannerViewDef& def) override;
  void loadFullScreen(const FullScreenAdDef& def, FullScreenLoadCallback onDone) override;

  [[nodiscard]] std::vector<std::shared_ptr<BannerView>> bannersOnScreen() const override;
  [[nodiscard]] std::optional<FullScreenSession> fullScreenSession() const override;
  bool tapBanner(BannerView& view) override;
  bool closeFullScreen() override;
  void watchToEnd() override;
  void tick(double realSeconds) override;

  void loadBanner(BannerView& view, const AdRequest& request) override;
  void showFullScreen(FullScreenAd& ad, std::function<void(const Reward&)> onEarned) override;

  [[nodiscard]] int requestsMade() const { return requests_; }  ///< Loads asked for so far (banners included).
  [[nodiscard]] const AdsConfig& config() const { return config_; }

 private:
  struct Pending {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  struct Session {
    FullScreenSession view;
    std::weak_ptr<FullScreenAd> ad;
    std::weak_ptr<BannerView> banner;  // the banner whose tap opened this page
    std::function<void(const Reward&)> onEarned;
  };
  void refreshBanners(double realSeconds);
  /// The answer the network gives the next load of a unit: null = fills.
  [[nodiscard]] std::optional<AdError> nextOutcome(const std::string& unitId);
  void later(double delay, std::function<void()> fn);

  AdsConfig config_;
  std::mt19937_64 rng_;
  std::map<std::string, size_t> scripted_;  // outcomes used so far, per unit
  std::vector<Pending> pending_;
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::optional<Session> session_;
  double now_ = 0;
  uint64_t order_ = 0;
  int requests_ = 0;
  int served_ = 0;
  bool mainThreadEvents_ = false;
};

}  // namespace fp::sdk
