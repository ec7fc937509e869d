/*
 * Starts the ads service, loads three banners and shows, hides or destroys them on request. Each
 * banner has two views, a medium tier tried first and a low tier used when the medium one fails.
 * Static flags record which tier is current and whether it has loaded; the service's callbacks
 * write them, and the load and show methods read them. A failed medium load switches the flags and
 * then raises a list of fallback entries, which runs the same loader again, now for the low tier.
 */
#include "game/advertising/AdsManager.h"

#include <string>

#include "game/LongLived.h"
#include "game/advertising/Firebase_Events.h"
#include "game/advertising/Logging.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/Screen.h"
#include "platform/sdk/Sdk.h"

namespace game {

// Statics outlive any one manager object, so ResetStatics has to put back the starting values
// given here.
AdsManager* AdsManager::Instance = nullptr;
bool AdsManager::isSmallBannerLoadedFirst = false;
bool AdsManager::isSmallBannerLoadedSecond = false;
bool AdsManager::isMediumBannerLoaded = false;
bool AdsManager::Logs = false;
AdsStatus AdsManager::rAdStatus = AdsStatus::NotLoaded;
AdsStatus AdsManager::riAdStatus = AdsStatus::NotLoaded;
AdsStatus AdsManager::iAdStatus = AdsStatus::NotLoaded;
AdsStatus AdsManager::smallBannerStatus = AdsStatus::NotLoaded;
AdsStatus AdsManager::small2ndBannerStatus = AdsStatus::NotLoaded;
AdsStatus AdsManager::mediumBannerStatus = AdsStatus::NotLoaded;
bool AdsManager::Interstitial_HighEcpm = true;
bool AdsManager::RewardVideo_High_Ecpm = true;
// Each medium and low pair selects the tier in use. It starts as medium and moves to low when a
// medium load fails; loaders and show methods test medium first.
bool AdsManager::FirstBanner_Medium_Ecpm = true;
bool AdsManager::FirstBanner_Low_Ecpm = false;
bool AdsManager::SecondBanner_Medium_Ecpm = true;
bool AdsManager::SecondBanner_Low_Ecpm = false;
bool AdsManager::Big_Banner_ME = true;
bool AdsManager::Big_Banner_LE = false;
// Fallback lists, one per banner. An entry is identified by its owner and operation code, which is
// how a successful load takes it out again.
StaticEvent AdsManager::First_Small_Banner_Low_Ecpm;
StaticEvent AdsManager::Second_Small_banner_Low_Ecpm;
StaticEvent AdsManager::MediumbannerLowEcpm;
Delegate_Reward AdsManager::NotifyReward;

namespace {
using fp::sdk::AdError;
using fp::sdk::AdSize;
using fp::sdk::BannerView;
using fp::sdk::Sdk;

// Operation codes of the fallback entries: which loader an entry runs.
enum : int { kLoadBanner1 = 1, kLoadBanner2 = 2, kLoadMediumBanner = 3 };

// Converts by number alone, so both enums must keep the same values for the same positions.
fp::sdk::AdPosition toSdk(BannerPosition p) { return static_cast<fp::sdk::AdPosition>(p); }
void report(AdEvents e) { Firebase_Events::LogSender(e); }
void showAt(BannerView& view, fp::sdk::AdPosition pos) {
  view.hide();
  view.show();
  view.setPosition(pos);
}
void hideIf(const std::shared_ptr<BannerView>& v) {
  if (v) v->hide();
}
void destroyIf(const std::shared_ptr<BannerView>& v) {
  if (v) v->destroy();
}
}  // namespace

// Every static that start-up or a callback changes belongs here, apart from Instance, which
// releaseInstance clears. One left out would carry its value over to the next manager.
void AdsManager::ResetStatics() {
  isSmallBannerLoadedFirst = isSmallBannerLoadedSecond = isMediumBannerLoaded = false;
  Logs = false;
  rAdStatus = riAdStatus = iAdStatus = AdsStatus::NotLoaded;
  smallBannerStatus = small2ndBannerStatus = mediumBannerStatus = AdsStatus::NotLoaded;
  Interstitial_HighEcpm = RewardVideo_High_Ecpm = true;
  FirstBanner_Medium_Ecpm = SecondBanner_Medium_Ecpm = Big_Banner_ME = true;
  FirstBanner_Low_Ecpm = SecondBanner_Low_Ecpm = Big_Banner_LE = false;
  First_Small_Banner_Low_Ecpm.clear();
  Second_Small_banner_Low_Ecpm.clear();
  MediumbannerLowEcpm.clear();
  NotifyReward = nullptr;
}

bool AdsManager::online() { return fp::Device::reachability() != fp::NetworkReachability::NotReachable; }

// Queues work for the main thread. The handle is resolved when the work runs, so a manager
// destroyed in the meantime means the work is skipped.
void AdsManager::post(std::function<void(AdsManager&)> fn) {
  Sdk::mainThread().post([h = self(), fn = std::move(fn)] {
    if (AdsManager* m = h.get()) fn(*m);
  });
}

// ---- Creation and start-up ----

void AdsManager::awake() {
  fp::Screen::setSleepTimeout(fp::Screen::kNeverSleep);
  claimFirstInstance(Instance, this);
  fp::log::info(std::string("isTest  ") + (Test_Ads ? "True" : "False"));
  // Identifiers are settled here, before start schedules the initialisation that leads to the
  // first load request.
  ADMOB_ID = Test_Ads ? AD_IDs::TestIds() : Ad_Ids;
}

void AdsManager::start() {
  Sdk::gameMetrics().initialize();
  invoke(1.0f, [this] { Admob_Init(); });
}

void AdsManager::onDestroy() {
  // Only the current instance resets the shared state; a duplicate destroying itself must leave
  // the survivor's banners and flags alone. This has to precede releaseInstance, which sets
  // Instance to null and would make the test fail.
  if (Instance == this) ResetStatics();
  releaseInstance(Instance, this);
}

void AdsManager::Admob_Init() {
  report(AdEvents::Initializing);
  Sdk::ads().initialize([h = self()](const fp::sdk::InitializationStatus& status) {
    if (AdsManager* m = h.get()) m->OnInitialized(status);
  });
}

// Runs once the service has answered. Adapters that are not ready are only logged; each ready one
// is reported and offered to MediationAdapterConsent, which begins loading for the class names it
// recognises.
void AdsManager::OnInitialized(const fp::sdk::InitializationStatus& status) {
  for (const auto& [className, adapter] : status.adapters) {
    if (adapter.state == fp::sdk::AdapterStatus::State::NotReady) {
      Logging::Log("ZOK -> Adapter: " + adapter.description + " not ready.Name=" + className);
    } else if (adapter.state == fp::sdk::AdapterStatus::State::Ready) {
      report(AdEvents::Initialized);
      MediationAdapterConsent(className);
    }
  }
}

void AdsManager::MediationAdapterConsent(const std::string& AdapterClassname) {
  if (AdapterClassname.find("ExampleClass") != std::string::npos) StartUpStep();
  if (AdapterClassname.find("MobileAds") != std::string::npos) StartUpStep();
}

void AdsManager::StartUpStep() {
  // Set before any loading because the banner show methods do nothing until it is true.
  isAdmobInitialized = true;
  LoadAppOpenAd();
  Load_Banner1();
  Load_Banner2();
  Load_M_Banner();
  LoadInterAd();
  LoadRewardedInterstitial();
  LoadRewarded_Ad();
  // Registered after the load requests, and through a handle, so an app state change after the
  // manager's end reaches nobody.
  Sdk::appState().add([h = self()](fp::sdk::AppState s) {
    if (AdsManager* m = h.get()) m->OnAppStateChanged(s);
  });
}

// ---- Banners: loading with the medium-then-low fallback ----

void AdsManager::Load_Banner1() {
  // Nothing is requested when a banner is already loaded, a load is marked as running, or the
  // device is offline. The offline case changes no flag, so a later call starts from the same
  // tier.
  if (isSmallBannerLoadedFirst || smallBannerStatus == AdsStatus::Loading || !online()) return;
  if (FirstBanner_Medium_Ecpm)
    RequestBanner1(true);
  else if (FirstBanner_Low_Ecpm)
    RequestBanner1(false);
}

void AdsManager::Load_Banner2() {
  if (isSmallBannerLoadedSecond || small2ndBannerStatus == AdsStatus::Loading || !online()) return;
  if (SecondBanner_Medium_Ecpm)
    RequestBanner2(true);
  else if (SecondBanner_Low_Ecpm)
    RequestBanner2(false);
}

void AdsManager::Load_M_Banner() {
  if (isMediumBannerLoaded || mediumBannerStatus == AdsStatus::Loading || !online()) return;
  if (Big_Banner_ME)
    RequestMediumBanner(true);
  else if (Big_Banner_LE)
    RequestMediumBanner(false);
}

void AdsManager::RequestBanner1(bool medium) {
  // A reference to the member, so the assignment below replaces the stored view for that tier and
  // leaves the other tier's view as it was.
  auto& view = medium ? SmallBanner_L_Medium_Ecpm : SmallBanner_L_Low_ECPM;
  view =
      Sdk::ads().createBanner(medium ? ADMOB_ID.Banner_1_ME : ADMOB_ID.Banner_1_LE, AdSize::banner(), toSdk(banner1));
  fp::sdk::AdRequest request;
  if (medium) {
    // Registers the way back to this loader before the request goes out. By the time the entry
    // runs, the failure handler has switched the flags, so Load_Banner1 picks the low tier. The
    // low request adds no entry, since no tier follows it.
    First_Small_Banner_Low_Ecpm.add({this, kLoadBanner1, [h = self()] {
                                       if (AdsManager* m = h.get()) m->Load_Banner1();
                                     }});
    BindSmallBannerFirstMediumEcpm();
  } else {
    BindSmallBannerFirst();
  }
  fp::log::info("Loading banner ad.");
  view->loadAd(request);
}

void AdsManager::RequestBanner2(bool medium) {
  auto& view = medium ? SmallBanner_R_Medium_Ecpm : SmallBanner_R_Low_ECPM;
  view =
      Sdk::ads().createBanner(medium ? ADMOB_ID.Banner_2_ME : ADMOB_ID.Banner_2_LE, AdSize::banner(), toSdk(banner2));
  if (medium) {
    Second_Small_banner_Low_Ecpm.add({this, kLoadBanner2, [h = self()] {
                                        if (AdsManager* m = h.get()) m->Load_Banner2();
                                      }});
    // Handlers for this banner are attached directly, not queued, so they are in place before
    // loadAd is called.
    BindSmallBannerSecondMediumEcpm();
  } else {
    BindSmallBannerSecondEcpm();
  }
  fp::sdk::AdRequest request;
  view->loadAd(request);
}

// Follows the same two-tier scheme as the small banners, with the larger size and with a report
// sent for each request. The position given at creation is provisional, as ShowMediumBanner sets
// the caller's.
void AdsManager::RequestMediumBanner(bool medium) {
  if (medium) {
    MediumbannerLowEcpm.add({this, kLoadMediumBanner, [h = self()] {
                               if (AdsManager* m = h.get()) m->Load_M_Banner();
                             }});
    report(AdEvents::MediumBanner_Load_MediumEcpm);
  } else {
    report(AdEvents::MediumBanner_Load_LowEcpm);
  }
  auto& view = medium ? MediumBannerMediumEcpm : MediumBannerLowEcpm;
  view = Sdk::ads().createBanner(medium ? ADMOB_ID.Big_Banner_ME : ADMOB_ID.Big_Banner_LE, AdSize::mediumRectangle(),
                                 fp::sdk::AdPosition::BottomLeft);
  if (medium)
    BindMediumBannerEvents_M_Ecpm();
  else
    BindMediumBannerEvents_L_Ecpm();
  fp::sdk::AdRequest request;
  view->loadAd(request);
  view->hide();  // shown only when a caller asks for it
}

// ---- Banners: event handlers ----

void AdsManager::BindSmallBannerFirstMediumEcpm() {
  // Holds the view weakly, so a queued task does not keep a replaced view alive and finds nothing
  // to bind if it is gone.
  post([view = std::weak_ptr(SmallBanner_L_Medium_Ecpm)](AdsManager& m) {
    auto v = view.lock();
    if (!v) return;
    v->onBannerAdLoaded = [] {
      // A late answer from the medium view is ignored once the low tier has taken over.
      if (!FirstBanner_Medium_Ecpm) return;
      smallBannerStatus = AdsStatus::Loaded;
      // The medium tier succeeded, so its fallback entry is withdrawn and cannot start a low load
      // later.
      if (Instance) First_Small_Banner_Low_Ecpm.remove(Instance, kLoadBanner1);
      isSmallBannerLoadedFirst = true;
      FirstBanner_Medium_Ecpm = true;
      FirstBanner_Low_Ecpm = false;
    };
    v->onBannerAdLoadFailed = [](const AdError& e) {
      if (FirstBanner_Medium_Ecpm) {
        // Copied first, so the raise below works on its own list whatever the loaders do to the
        // shared one.
        auto taken = First_Small_Banner_Low_Ecpm.entries();
        smallBannerStatus = AdsStatus::NoInventory;
        isSmallBannerLoadedFirst = false;
        FirstBanner_Medium_Ecpm = false;
        FirstBanner_Low_Ecpm = true;
        // Comes last because Load_Banner1 reads the values set above. Medium goes from true to
        // false and low from false to true, status is no longer Loading and loaded is false, so
        // the call ends in RequestBanner1(false).
        StaticEvent::raise(taken);
      }
      fp::log::info("Banner view failed to load an ad with error : " + e.text());
    };
    (void)m;
  });
}

void AdsManager::BindSmallBannerFirst() {
  post([view = std::weak_ptr(SmallBanner_L_Low_ECPM)](AdsManager&) {
    auto v = view.lock();
    if (!v) return;
    v->onBannerAdLoaded = [] {
      if (!FirstBanner_Low_Ecpm) return;
      smallBannerStatus = AdsStatus::Loaded;
      isSmallBannerLoadedFirst = true;
      FirstBanner_Medium_Ecpm = false;
      FirstBanner_Low_Ecpm = true;
    };
    // There is no further tier to try. The flags stay on low, so the next Load_Banner1 asks for
    // the low tier again, not the medium one.
    v->onBannerAdLoadFailed = [](const AdError&) {
      smallBannerStatus = AdsStatus::NoInventory;
      isSmallBannerLoadedFirst = false;
    };
  });
}

void AdsManager::BindSmallBannerSecondMediumEcpm() {
  BannerView& v = *SmallBanner_R_Medium_Ecpm;
  v.onBannerAdLoaded = [] {
    if (!SecondBanner_Medium_Ecpm) return;
    small2ndBannerStatus = AdsStatus::Loaded;
    if (Instance) Second_Small_banner_Low_Ecpm.remove(Instance, kLoadBanner2);
    isSmallBannerLoadedSecond = true;
    SecondBanner_Medium_Ecpm = true;
    SecondBanner_Low_Ecpm = false;
  };
  // Same switch as for the first banner, except that a failure arriving when medium is no longer
  // current is dropped entirely.
  v.onBannerAdLoadFailed = [](const AdError&) {
    if (!SecondBanner_Medium_Ecpm) return;
    auto taken = Second_Small_banner_Low_Ecpm.entries();
    small2ndBannerStatus = AdsStatus::NoInventory;
    isSmallBannerLoadedSecond = false;
    SecondBanner_Medium_Ecpm = false;
    SecondBanner_Low_Ecpm = true;
    StaticEvent::raise(taken);
  };
}

void AdsManager::BindSmallBannerSecondEcpm() {
  BannerView& v = *SmallBanner_R_Low_ECPM;
  v.onBannerAdLoaded = [] {
    if (!SecondBanner_Low_Ecpm) return;
    small2ndBannerStatus = AdsStatus::Loaded;
    isSmallBannerLoadedSecond = true;
    SecondBanner_Medium_Ecpm = false;
    SecondBanner_Low_Ecpm = true;
  };
  v.onBannerAdLoadFailed = [](const AdError&) {
    // Counts only while low is the current tier, so a stale failure cannot clear a loaded state.
    if (!SecondBanner_Low_Ecpm) return;
    small2ndBannerStatus = AdsStatus::NoInventory;
    isSmallBannerLoadedSecond = false;
  };
}

// Unlike the small banner handlers, these also report each outcome, and a failure sets the status
// to NotLoaded instead of NoInventory.
void AdsManager::BindMediumBannerEvents_M_Ecpm() {
  post([view = std::weak_ptr(MediumBannerMediumEcpm)](AdsManager&) {
    auto v = view.lock();
    if (!v) return;
    v->onBannerAdLoaded = [] {
      if (!Big_Banner_ME) return;
      mediumBannerStatus = AdsStatus::Loaded;
      report(AdEvents::MediumBanner_Loaded_MediumEcpm);
      if (Instance) MediumbannerLowEcpm.remove(Instance, kLoadMediumBanner);
      isMediumBannerLoaded = true;
    };
    v->onBannerAdLoadFailed = [](const AdError&) {
      if (!Big_Banner_ME) return;
      mediumBannerStatus = AdsStatus::NotLoaded;
      report(AdEvents::MediumBanner_NoInventory_MediumEcpm);
      auto taken = MediumbannerLowEcpm.entries();
      Big_Banner_ME = false;
      Big_Banner_LE = true;
      isMediumBannerLoaded = false;
      // Raised after the flags have changed, so Load_M_Banner finds medium off and low on, and
      // requests the low view.
      StaticEvent::raise(taken);
    };
    v->onAdFullScreenContentOpened = [] {
      if (Big_Banner_ME) report(AdEvents::MediumBanner_Displayed_MediumEcpm);
      fp::log::info("Banner view full screen content opened.");
    };
    v->onAdFullScreenContentClosed = [] { fp::log::info("Banner view full screen content closed."); };
  });
}

// The low tier's handlers raise nothing on failure. The tier flags are left on low, and another
// attempt needs a new call to Load_M_Banner.
void AdsManager::BindMediumBannerEvents_L_Ecpm() {
  post([view = std::weak_ptr(MediumBannerLowEcpm)](AdsManager&) {
    auto v = view.lock();
    if (!v) return;
    v->onBannerAdLoaded = [] {
      if (!Big_Banner_LE) return;
      report(AdEvents::MediumBanner_Loaded_LowEcpm);
      mediumBannerStatus = AdsStatus::Loaded;
      isMediumBannerLoaded = true;
    };
    v->onBannerAdLoadFailed = [](const AdError&) {
      if (!Big_Banner_LE) return;
      report(AdEvents::MediumBanner_NoInventory_LowEcpm);
      mediumBannerStatus = AdsStatus::NotLoaded;
      isMediumBannerLoaded = false;
    };
    v->onAdFullScreenContentOpened = [] {
      if (Big_Banner_LE) report(AdEvents::MediumBanner_Displayed_LowEcpm);
    };
  });
}

// ---- Banners: show, hide, destroy ----

void AdsManager::Show_Banner1() {
  // Both tiers are hidden before one is shown, so a view from the tier no longer in use cannot
  // stay on screen beside the current one.
  Hide_Banner1();
  try {
    if (!isAdmobInitialized) return;
    // The flag names the tier and the pointer proves that a view was requested for it. If neither
    // pair holds, the banner simply stays hidden.
    if (FirstBanner_Medium_Ecpm && SmallBanner_L_Medium_Ecpm)
      showAt(*SmallBanner_L_Medium_Ecpm, toSdk(banner1));
    else if (FirstBanner_Low_Ecpm && SmallBanner_L_Low_ECPM)
      showAt(*SmallBanner_L_Low_ECPM, toSdk(banner1));
  } catch (...) {  // a vendor service may throw; showing a banner is never worth a crash
  }
}

void AdsManager::Show_Banner2() {
  Hide_Banner2();
  try {
    if (!isAdmobInitialized) return;
    if (SecondBanner_Medium_Ecpm && SmallBanner_R_Medium_Ecpm)
      showAt(*SmallBanner_R_Medium_Ecpm, toSdk(banner2));
    else if (SecondBanner_Low_Ecpm && SmallBanner_R_Low_ECPM)
      showAt(*SmallBanner_R_Low_ECPM, toSdk(banner2));
  } catch (...) {}
}

// The caller chooses the position on each call, whereas the small banners use their configured
// ones. The report is sent before the view is touched, and only when a view exists for the current
// tier.
void AdsManager::ShowMediumBanner(BannerPosition pos) {
  try {
    if (!isAdmobInitialized) return;
    if (Big_Banner_ME && MediumBannerMediumEcpm) {
      report(AdEvents::MediumBanner_Show_MediumEcpm);
      showAt(*MediumBannerMediumEcpm, toSdk(pos));
    } else if (Big_Banner_LE && MediumBannerLowEcpm) {
      report(AdEvents::MediumBanner_Show_LowEcpm);
      showAt(*MediumBannerLowEcpm, toSdk(pos));
    }
  } catch (...) {}
}

// Works on both tiers without consulting the flags, and a tier that was never requested is a null
// pointer that is skipped. It can therefore be called at any time, even before start-up has
// finished.
void AdsManager::Hide_Banner1() {
  hideIf(SmallBanner_L_Medium_Ecpm);
  hideIf(SmallBanner_L_Low_ECPM);
}
void AdsManager::Hide_Banner2() {
  hideIf(SmallBanner_R_Medium_Ecpm);
  hideIf(SmallBanner_R_Low_ECPM);
}
void AdsManager::HideMediumBannerEvent() {
  hideIf(MediumBannerMediumEcpm);
  hideIf(MediumBannerLowEcpm);
}
void AdsManager::Destroy_Banner1() {
  destroyIf(SmallBanner_L_Medium_Ecpm);
  destroyIf(SmallBanner_L_Low_ECPM);
}
void AdsManager::Destroy_Banner2() {
  destroyIf(SmallBanner_R_Medium_Ecpm);
  destroyIf(SmallBanner_R_Low_ECPM);
}
void AdsManager::DestroyMediumBanner() {
  destroyIf(MediumBannerMediumEcpm);
  destroyIf(MediumBannerLowEcpm);
}

}  // namespace game
