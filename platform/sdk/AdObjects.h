#pragma once
// The ad objects the ads service hands out: banner views and full-screen ads. Their events are
// plain function members the caller attaches (at once or later); the service raises them on the
// main thread, at the start of a frame. An object only forwards its operations to the service
// that made it, so a vendor SDK can stand behind the same objects.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"

namespace fp::sdk {

class AdsService;

/// A banner: created with a unit, a size and a position; shown at once when loaded unless hidden.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<AdsService> service, const BannerViewDef& def);

  std::function<void()> onBannerAdLoaded;                    ///< A load filled.
  std::function<void(const AdError&)> onBannerAdLoadFailed;  ///< A load did not fill.
  std::function<void()> onAdImpressionRecorded;              ///< First drawn after a load.
  std::function<void(long long valueMicros)> onAdPaid;       ///< The impression earned this much.
  std::function<void()> onAdClicked;                         ///< The player tapped it.
  std::function<void()> onAdFullScreenContentOpened;         ///< The tap opened the advertiser's page.
  std::function<void()> onAdFullScreenContentClosed;         ///< That page closed.

  /// Asks the network for an ad; one of the two load events follows. Once loaded, the service may
  /// load it anew by itself (its refresh), raising one of them again each time.
  void loadAd(const AdRequest& request);
  void show();                            ///< Makes it visible (drawn once loaded).
  void hide();                            ///< Keeps it but draws nothing.
  void setPosition(AdPosition position);  ///< Moves it.
  void destroy();                         ///< Releases it; it never shows again.

  [[nodiscard]] const std::string& unitId() const { return unitId_; }
  [[nodiscard]] AdSize size() const { return size_; }
  [[nodiscard]] AdPosition position() const { return position_; }
  [[nodiscard]] bool visible() const { return visible_; }  ///< Show was the last of show/hide.
  [[nodiscard]] bool loaded() const { return loaded_; }    ///< The last load filled.
  [[nodiscard]] bool destroyed() const { return destroyed_; }
  [[nodiscard]] bool onScreen() const { return visible_ && loaded_ && !destroyed_; }  ///< Drawn now.

 private:
  friend class SimulatedAds;
  std::weak_ptr<AdsService> service_;
  std::string unitId_;
  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
  bool loaded_ = false;
  bool destroyed_ = false;
  bool impressionDue_ = false;
  bool loading_ = false;       // a load is on its way
  double shownSeconds_ = 0;    // on screen since the last fill, towards the refresh
  AdRequest lastRequest_;      // what a refresh asks with
};

/// A loaded full-screen ad (interstitial, rewarded, rewarded interstitial or app-open); shown once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  FullScreenAd(std::weak_ptr<AdsService> service, AdFormat format, std::string unitId, ResponseInfo info);

  std::function<void()> onAdFullScreenContentOpened;                ///< It covers the game now.
  std::function<void()> onAdFullScreenContentClosed;                ///< The player closed it.
  std::function<void(const AdError&)> onAdFullScreenContentFailed;  ///< It could not be shown.
  std::function<void()> onAdImpressionRecorded;                     ///< It was seen.
  std::function<void(long long valueMicros)> onAdPaid;              ///< The impression earned this much.

  [[nodiscard]] bool canShowAd() const { return !shown_ && !destroyed_; }  ///< Loaded, not yet shown.
  void show();                                                             ///< Interstitial and app-open.
  void show(std::function<void(const Reward&)> onUserEarnedReward);        ///< Rewarded formats.
  void destroy();                                                          ///< Releases it.

  [[nodiscard]] AdFormat format() const { return format_; }
  [[nodiscard]] const std::string& unitId() const { return unitId_; }
  [[nodiscard]] const ResponseInfo& responseInfo() const { return info_; }

 private:
  friend class SimulatedAds;
  std::weak_ptr<AdsService> service_;
  AdFormat format_;
  std::string unitId_;
  ResponseInfo info_;
  bool shown_ = false;
  bool destroyed_ = false;
};

using InterstitialAd = FullScreenAd;
using RewardedAd = FullScreenAd;
using RewardedInterstitialAd = FullScreenAd;
using AppOpenAd = FullScreenAd;

}  // namespace fp::sdk
