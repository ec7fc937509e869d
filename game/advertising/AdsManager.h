#pragma once
// The one owner of every advertisement slot: two small banners, the medium banner, the
// interstitial, the rewarded ad, the rewarded interstitial and the app-open ad. It lives for the
// whole run (the first one created wins; a later copy destroys its own object), initialises the
// ads service a second after its first frame and loads every format once that reports a ready
// adapter. The rest of the game calls only the public show and hide operations on `Instance`;
// those are virtual so that tests can stand a recording double in its place.
#include <functional>
#include <memory>

#include "game/advertising/AD_IDs.h"
#include "game/advertising/AdEvents.h"
#include "game/advertising/StaticEvent.h"
#include "platform/core/Component.h"
#include "platform/sdk/AdsService.h"

namespace game {

enum class BannerPosition {
  Top = 0,
  Bottom = 1,
  TopLeft = 2,
  TopRight = 3,
  BottomLeft = 4,
  BottomRight = 5,
  Center = 6
};
enum class AdsStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

}  // namespace game

template <>
struct fp::EnumNames<game::BannerPosition> {
  static constexpr std::array<const char*, 7> names{"Top",        "Bottom",      "TopLeft", "TopRight",
                                                    "BottomLeft", "BottomRight", "Center"};
};

namespace game {

using Delegate_Reward = std::function<void()>;
using LoadingComplete = std::function<void()>;

class InterAd_Calling;

class AdsManager : public fp::Component {
 public:
  /// The one live manager, or null while the game runs without advertising.
  static AdsManager* Instance;

  // Scene data.
  AD_IDs Ad_Ids;                                    ///< The production unit ids.
  BannerPosition banner1 = BannerPosition::Bottom;  ///< First small banner.
  BannerPosition banner2 = BannerPosition::Bottom;  ///< Second small banner.
  int App_Orientation = 1;                          ///< Screen orientation code passed with app-open loads.
  bool Test_Ads = true;                             ///< Use the sample unit ids instead of Ad_Ids.
  fp::Handle<InterAd_Calling> Fake_load;            ///< The loading screen shown before an interstitial.

  template <class F>
  static void describe(F& f) {
    f.field("Ad_Ids", &AdsManager::Ad_Ids)
        .field("banner1", &AdsManager::banner1)
        .field("banner2", &AdsManager::banner2)
        .field("App_Orientation", &AdsManager::App_Orientation)
        .field("Test_Ads", &AdsManager::Test_Ads)
        .field("Fake_load", &AdsManager::Fake_load);
  }

  // Run-time state.
  AD_IDs ADMOB_ID;                  ///< The unit ids in use.
  bool isAdmobInitialized = false;  ///< A matching ready adapter has answered; never cleared.
  std::shared_ptr<fp::sdk::InterstitialAd> Interstitial_High_Ecpm;
  std::shared_ptr<fp::sdk::BannerView> SmallBanner_L_Low_ECPM, SmallBanner_L_Medium_Ecpm;
  std::shared_ptr<fp::sdk::BannerView> SmallBanner_R_Low_ECPM, SmallBanner_R_Medium_Ecpm;
  std::shared_ptr<fp::sdk::BannerView> MediumBannerMediumEcpm, MediumBannerLowEcpm;
  std::shared_ptr<fp::sdk::RewardedAd> rewardBasedVideo;
  std::shared_ptr<fp::sdk::RewardedInterstitialAd> rewardedInterstitialAd;
  bool rewardedInterstitialHighECPMLoaded = false;
  std::shared_ptr<fp::sdk::AppOpenAd> appOpenAd;
  bool isShowingAd = false;  ///< An app-open ad is on screen.
  int a = 0;                 ///< 0: the next reward request uses the rewarded ad, 1: the rewarded interstitial.

  // Process-wide state (reset when the live manager goes).
  static bool isSmallBannerLoadedFirst, isSmallBannerLoadedSecond, isMediumBannerLoaded;
  static bool Logs;  ///< When true, Logging.Log writes nothing.
  static AdsStatus rAdStatus, riAdStatus, iAdStatus;
  static AdsStatus smallBannerStatus, small2ndBannerStatus, mediumBannerStatus;
  static bool Interstitial_HighEcpm, RewardVideo_High_Ecpm;
  static bool FirstBanner_Medium_Ecpm, FirstBanner_Low_Ecpm;
  static bool SecondBanner_Medium_Ecpm, SecondBanner_Low_Ecpm;
  static bool Big_Banner_ME, Big_Banner_LE;
  static StaticEvent First_Small_Banner_Low_Ecpm, Second_Small_banner_Low_Ecpm, MediumbannerLowEcpm;
  static Delegate_Reward NotifyReward;  ///< The reward callback of the latest show request.
  /// Every static back to its value at process start.
  static void ResetStatics();

  // What the rest of the game calls.
  virtual void Show_BannerAd1() { Show_Banner1(); }
  virtual void Hide_BannerAd1() { Hide_Banner1(); }
  virtual void Show_BannerAd2() { Show_Banner2(); }
  virtual void Hide_BannerAd2() { Hide_Banner2(); }
  virtual void Show_BannerAd_Medium(BannerPosition position) { ShowMediumBanner(position); }
  virtual void Hide_BannerAd_Medium() { HideMediumBannerEvent(); }
  /// Shows the interstitial behind the 2-second loading screen, or runs onDone at once when none can be shown.
  virtual void Show_Ad_Inter(LoadingComplete onDone, bool pretendLoading);
  /// Shows the interstitial now, without the loading screen.
  virtual void ShowInterstitialAd() { InterAd_Show(); }
  /// Shows a rewarded ad or a rewarded interstitial, alternating; onReward runs only when the reward is due.
  virtual void Show_Ad_Reward(Delegate_Reward onReward);
  /// A rewarded ad or a rewarded interstitial is ready.
  [[nodiscard]] virtual bool IsRewardAdReady();

  // Start-up (internal).
  void Admob_Init();
  void MediationAdapterConsent(const std::string& AdapterClassname);
  [[nodiscard]] static bool online();

  // Banners (internal).
  void Load_Banner1();
  void Load_Banner2();
  void Load_M_Banner();
  void Show_Banner1();
  void Hide_Banner1();
  void Destroy_Banner1();
  void Show_Banner2();
  void Hide_Banner2();
  void Destroy_Banner2();
  void ShowMediumBanner(BannerPosition pos);
  void HideMediumBannerEvent();
  void DestroyMediumBanner();
  [[nodiscard]] bool IsBanner_1Ready() const { return isSmallBannerLoadedFirst; }
  [[nodiscard]] bool IsBanner_2Ready() const { return isSmallBannerLoadedSecond; }
  [[nodiscard]] bool IsBanner_MReady() const { return isMediumBannerLoaded; }

  // Interstitial (internal).
  void LoadInterAd();
  void InterAd_Show();
  [[nodiscard]] bool InterAdReady() const;

  // Rewarded formats (internal).
  void LoadRewarded_Ad();
  void ShowRewardedAd(Delegate_Reward _delegate);
  [[nodiscard]] bool IsRewardedAdReady() const;
  void LoadRewardedInterstitial();
  void ShowRewardedInterstitialAd(Delegate_Reward _delegate);
  [[nodiscard]] bool IsRewardedInterstitialAdReady() const;

  // App-open ad (internal).
  void LoadAppOpenAd();
  void OnAppStateChanged(fp::sdk::AppState state);
  [[nodiscard]] bool IsAppopenAdAvailable() const { return appOpenAd != nullptr; }
  void ShowAppOpenAd();

 private:
  void awake() override;
  void start() override;
  void onDestroy() override;

  void OnInitialized(const fp::sdk::InitializationStatus& status);
  void StartUpStep();
  [[nodiscard]] fp::Handle<AdsManager> self() { return fp::Handle<AdsManager>(this); }
  /// Runs fn on this manager at the next frame (the ads service's main-thread executor), if it still lives.
  void post(std::function<void(AdsManager&)> fn);

  void RequestBanner1(bool medium);
  void RequestBanner2(bool medium);
  void RequestMediumBanner(bool medium);
  void BindSmallBannerFirstMediumEcpm();
  void BindSmallBannerFirst();
  void BindSmallBannerSecondMediumEcpm();
  void BindSmallBannerSecondEcpm();
  void BindMediumBannerEvents_M_Ecpm();
  void BindMediumBannerEvents_L_Ecpm();
  void BindIntersititialHighEcpmEvents();
  void BindRewardedEvents_H_Ecpm();
  void adLoadCallbackHighECPM();
  void userEarnedRewardCallback(const fp::sdk::Reward& reward);
  void AppOpenEventHandlers();
};

}  // namespace game
