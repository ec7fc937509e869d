// The full-screen formats of AdsManager: interstitial, rewarded ad, rewarded interstitial, app-open.
#include <string>

#include "game/advertising/AdsManager.h"
#include "game/advertising/Firebase_Events.h"
#include "game/advertising/InterAd_Calling.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/sdk/Sdk.h"

namespace game {

namespace {
using fp::sdk::AdError;
using fp::sdk::FullScreenAd;
using fp::sdk::Sdk;

void report(AdEvents e) { Firebase_Events::LogSender(e); }
// A slot can hold an ad that can no longer be shown, so a non-null pointer is not enough. An empty
// slot counts as not showable.
bool showable(const std::shared_ptr<FullScreenAd>& ad) { return ad && ad->canShowAd(); }
}  // namespace

// ---- Interstitial ----

void AdsManager::LoadInterAd() {
  // Lets a load through only when the service is ready, no showable ad is held, no load is pending
  // and the device is online. Interstitial_HighEcpm must also be true. A failed load clears it, so
  // later calls return here until it is set again.
  if (!isAdmobInitialized || showable(Interstitial_High_Ecpm) || iAdStatus == AdsStatus::Loading || !online() ||
      !Interstitial_HighEcpm)
    return;
  post([](AdsManager& m) {
    fp::sdk::AdRequest request;
    // Set before the request goes out, so calls made while the answer is pending stop at the guard
    // above.
    iAdStatus = AdsStatus::Loading;
    report(AdEvents::LoadInterstitial_High_Ecpm);
    // The answer may come after the manager has been destroyed. The callback therefore holds a
    // handle and leaves everything alone when it yields null.
    Sdk::ads().loadInterstitial(m.ADMOB_ID.Intersitial, request,
                                [h = m.self()](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
                                  AdsManager* m = h.get();
                                  if (!m) return;
                                  // A missing ad and an error both count as failure. The error may
                                  // be null here, in which case the log line ends with an empty
                                  // reason.
                                  if (!ad || error) {
                                    fp::log::info("interstitial ad failed to load an ad with error : " +
                                                  (error ? error->text() : std::string()));
                                    iAdStatus = AdsStatus::NoInventory;
                                    report(AdEvents::Interstitial_NoInventory_High_Ecpm);
                                    // Besides blocking new loads, this makes InterAd_Show return
                                    // early.
                                    Interstitial_HighEcpm = false;
                                    return;
                                  }
                                  fp::log::info("Interstitial ad loaded with response : " + ad->responseInfo().text());
                                  report(AdEvents::Interstitial_Loaded_High_Ecpm);
                                  // The slot must be filled before the bind call, which takes its
                                  // weak pointer from this member.
                                  m->Interstitial_High_Ecpm = ad;
                                  m->BindIntersititialHighEcpmEvents();
                                  iAdStatus = AdsStatus::Loaded;
                                  Interstitial_HighEcpm = true;
                                });
  });
}

void AdsManager::BindIntersititialHighEcpmEvents() {
  // The handlers are stored inside the ad, so a shared pointer captured there would make the ad
  // keep itself alive. Binding happens at the next frame, and an ad released by then is skipped.
  post([ad = std::weak_ptr(Interstitial_High_Ecpm)](AdsManager& m) {
    auto a = ad.lock();
    if (!a) return;
    a->onAdFullScreenContentOpened = [] {
      iAdStatus = AdsStatus::NotLoaded;
      if (Interstitial_HighEcpm) report(AdEvents::Interstitial_Displayed_High_Ecpm);
    };
    // Closing destroys the ad and asks for the next one 3 seconds later. The slot still points at
    // the destroyed ad, so that LoadInterAd call passes its guard only if canShowAd answers false
    // for it.
    a->onAdFullScreenContentClosed = [h = m.self(), ad] {
      iAdStatus = AdsStatus::NotLoaded;
      if (!Interstitial_HighEcpm) return;
      if (auto held = ad.lock()) held->destroy();
      report(AdEvents::Interstitial_Closed_High_Ecpm);
      Interstitial_HighEcpm = true;
      if (AdsManager* m = h.get()) m->invoke(3.0f, [m] { m->LoadInterAd(); });
    };
  });
}

bool AdsManager::InterAdReady() const { return showable(Interstitial_High_Ecpm); }

// Checks readiness again because InterAd_Calling comes here 2 seconds after Show_Ad_Inter made its
// own check. When no ad can be shown it returns without telling the caller.
void AdsManager::InterAd_Show() {
  if (!isAdmobInitialized || !Interstitial_HighEcpm || !showable(Interstitial_High_Ecpm)) return;
  report(AdEvents::Interstitial_WillDisplay_High_Ecpm);
  Interstitial_High_Ecpm->show();
}

void AdsManager::Show_Ad_Inter(LoadingComplete onDone, bool pretendLoading) {
  InterAd_Calling* screen = Fake_load.get();
  // All three conditions are needed for the loading screen. For example, offline with
  // pretendLoading true, onDone runs at once and no pretend-loading screen appears.
  if (online() && showable(Interstitial_High_Ecpm) && screen) {
    // The request is stored before the screen opens, because ShowNextScreen reads both fields
    // later. There is room for one request, so a newer one replaces the callback of the last.
    screen->Notify = std::move(onDone);
    screen->IsFakeLoading = pretendLoading;
    screen->OpenFake_Loading();
  } else if (onDone) {
    onDone();
  }
}

// ---- Rewarded ad and rewarded interstitial ----

void AdsManager::Show_Ad_Reward(Delegate_Reward onReward) {
  // Starting from 0, three requests in a row go to the rewarded ad, the rewarded interstitial and
  // the rewarded ad again. The turn passes on each request, whatever the show call did.
  if (a == 1) {
    ShowRewardedInterstitialAd(std::move(onReward));
    a = 0;
  } else if (a == 0) {
    ShowRewardedAd(std::move(onReward));
    a = 1;
  }
}

bool AdsManager::IsRewardAdReady() { return IsRewardedAdReady() || IsRewardedInterstitialAdReady(); }
bool AdsManager::IsRewardedAdReady() const { return showable(rewardBasedVideo); }
// Relies on the flag as well as the pointer, because the closed handler clears only the flag and
// the used ad stays in the slot until the next load replaces it.
bool AdsManager::IsRewardedInterstitialAdReady() const {
  return rewardedInterstitialAd && rewardedInterstitialHighECPMLoaded;
}

void AdsManager::LoadRewarded_Ad() {
  // Same guard as the interstitial, with RewardVideo_High_Ecpm as the flag that a failed load
  // clears.
  if (!isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdsStatus::Loading || !online() ||
      !RewardVideo_High_Ecpm)
    return;
  post([](AdsManager& m) {
    fp::sdk::AdRequest request;
    report(AdEvents::LoadRewarded_Ad_High_Ecpm);
    rAdStatus = AdsStatus::Loading;
    Sdk::ads().loadRewarded(
        m.ADMOB_ID.Rewarded_Ad, request, [h = m.self()](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
          AdsManager* m = h.get();
          if (!m) return;
          if (!ad || error) {
            fp::log::info("Rewarded ad failed to load an ad with error : " + (error ? error->text() : std::string()));
            if (RewardVideo_High_Ecpm) {
              rAdStatus = AdsStatus::NoInventory;
              RewardVideo_High_Ecpm = false;
              report(AdEvents::Rewarded_Ad_NoInventory_High_Ecpm);
            }
            return;
          }
          fp::log::info("Rewarded ad loaded with response : " + ad->responseInfo().text());
          report(AdEvents::Rewarded_Ad_Loaded_High_Ecpm);
          // Stored first, since BindRewardedEvents_H_Ecpm reads the ad from this member.
          m->rewardBasedVideo = ad;
          m->BindRewardedEvents_H_Ecpm();
          if (RewardVideo_High_Ecpm) rAdStatus = AdsStatus::Loaded;
        });
  });
}

void AdsManager::BindRewardedEvents_H_Ecpm() {
  // Held weakly for the same reason as the interstitial: the ad owns these handlers and must not
  // own itself through them.
  post([ad = std::weak_ptr(rewardBasedVideo)](AdsManager& m) {
    auto a = ad.lock();
    if (!a) return;
    a->onAdFullScreenContentOpened = [] {
      if (RewardVideo_High_Ecpm) {
        rAdStatus = AdsStatus::NotLoaded;
        report(AdEvents::Rewarded_Ad_Displayed_High_Ecpm);
      }
      fp::log::info("Rewarded ad full screen content opened.");
    };
    a->onAdFullScreenContentClosed = [h = m.self()] {
      if (RewardVideo_High_Ecpm) {
        report(AdEvents::Rewarded_Ad_Closed_High_Ecpm);
        rAdStatus = AdsStatus::NotLoaded;
        if (AdsManager* m = h.get()) {
          // The slot is emptied before the reload, otherwise LoadRewarded_Ad could still find a
          // ready ad and return.
          m->rewardBasedVideo = nullptr;
          m->LoadRewarded_Ad();
        }
      }
      fp::log::info("Rewarded ad full screen content closed.");
    };
    a->onAdFullScreenContentFailed = [](const AdError& e) {
      if (RewardVideo_High_Ecpm) rAdStatus = AdsStatus::NotLoaded;
      fp::log::info("Rewarded ad failed to open full screen content with error : " + e.text());
    };
  });
}

void AdsManager::ShowRewardedAd(Delegate_Reward _delegate) {
  if (!RewardVideo_High_Ecpm) return;
  // Replaced before the readiness check, so a request that finds no ready ad still displaces the
  // earlier callback.
  NotifyReward = std::move(_delegate);
  report(AdEvents::ShowRewarded_Ad_High_Ecpm);
  if (!IsRewardedAdReady()) return;
  report(AdEvents::Rewarded_Ad_WillDisplay_High_Ecpm);
  // The reward handler reads NotifyReward when the reward arrives instead of capturing the
  // delegate, so the callback of the latest request is the one that runs.
  rewardBasedVideo->show([](const fp::sdk::Reward&) {
    if (!RewardVideo_High_Ecpm) return;
    report(AdEvents::RewardedAdReward_H_ECPM);
    if (NotifyReward) NotifyReward();
  });
}

void AdsManager::LoadRewardedInterstitial() {
  // No inventory flag is tested here, so unlike the other two loads this one can be tried again
  // after a failure. Only the Loading status blocks it, not NoInventory.
  if (!isAdmobInitialized || IsRewardedInterstitialAdReady() || riAdStatus == AdsStatus::Loading || !online()) return;
  post([](AdsManager& m) {
    fp::sdk::AdRequest request;
    report(AdEvents::LoadRewardedInterstitialAd_H_ECPM);
    riAdStatus = AdsStatus::Loading;
    Sdk::ads().loadRewardedInterstitial(
        m.ADMOB_ID.Interstitial_Rewarded_Ad, request,
        [h = m.self()](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
          AdsManager* m = h.get();
          if (!m) return;
          if (!ad || error) {
            fp::log::info("rewarded interstitial ad failed to load an ad with error : " +
                          (error ? error->text() : std::string()));
            report(AdEvents::RewardedInterstitialNoInventory_H_ECPM);
            riAdStatus = AdsStatus::NoInventory;
            return;
          }
          fp::log::info("Rewarded interstitial ad loaded with response : " + ad->responseInfo().text());
          // The pointer comes first because adLoadCallbackHighECPM takes its weak reference from
          // it. The ad counts as ready once the flag below is set too.
          m->rewardedInterstitialAd = ad;
          m->adLoadCallbackHighECPM();
          m->rewardedInterstitialHighECPMLoaded = true;
        });
  });
}

void AdsManager::adLoadCallbackHighECPM() {
  post([ad = std::weak_ptr(rewardedInterstitialAd)](AdsManager& m) {
    auto a = ad.lock();
    if (!a) return;
    a->onAdFullScreenContentOpened = [] {
      report(AdEvents::RewardedInterstitialAdDisplayed_H_ECPM);
      riAdStatus = AdsStatus::NotLoaded;
      fp::log::info("Rewarded interstitial ad full screen content opened.");
    };
    a->onAdFullScreenContentClosed = [h = m.self()] {
      AdsManager* m = h.get();
      // Cleared before the reload further down, whose guard would otherwise still see a ready ad.
      if (m) m->rewardedInterstitialHighECPMLoaded = false;
      riAdStatus = AdsStatus::NotLoaded;
      report(AdEvents::RewardedInterstitialAdClosed_H_ECPM);
      if (NotifyReward) NotifyReward();
      // The handle is read a second time because NotifyReward runs game code, which may have
      // destroyed the manager in between.
      if ((m = h.get())) m->LoadRewardedInterstitial();
      fp::log::info("Rewarded interstitial ad full screen content closed.");
    };
    a->onAdFullScreenContentFailed = [](const AdError& e) {
      riAdStatus = AdsStatus::NotLoaded;
      fp::log::info("Rewarded interstitial ad failed to open full screen content with error : " + e.text());
    };
  });
}

void AdsManager::ShowRewardedInterstitialAd(Delegate_Reward _delegate) {
  NotifyReward = std::move(_delegate);
  report(AdEvents::ShowRewardedInterstitialAd_H_ECPM);
  if (!IsRewardedInterstitialAdReady()) return;
  rewardedInterstitialAd->show([h = self()](const fp::sdk::Reward& r) {
    if (AdsManager* m = h.get()) m->userEarnedRewardCallback(r);
  });
}

void AdsManager::userEarnedRewardCallback(const fp::sdk::Reward&) {
  report(AdEvents::RewardedInterstitialAdReward_H_ECPM);
}

// ---- App-open ad ----

void AdsManager::LoadAppOpenAd() {
  // A held pointer is the whole readiness test for this format, so the slot has to be emptied
  // after a show or a failure before another ad can load.
  if (!isAdmobInitialized || IsAppopenAdAvailable() || !online()) return;
  fp::sdk::AdRequest request;
  // App_Orientation is cast without a range check, so the scene value must be a valid
  // ScreenOrientation.
  Sdk::ads().loadAppOpen(
      ADMOB_ID.AppOpen_Ad, static_cast<fp::sdk::ScreenOrientation>(App_Orientation), request,
      [h = self()](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
        AdsManager* m = h.get();
        if (!m) return;
        if (error || !ad) {
          fp::log::info("Failed to load the ad. (reason: " + (error ? error->text() : std::string()) + ")");
          return;
        }
        m->appOpenAd = ad;
      });
}

void AdsManager::OnAppStateChanged(fp::sdk::AppState state) {
  // Each return to the foreground tries to show an ad; other states are ignored.
  if (state == fp::sdk::AppState::Foreground) ShowAppOpenAd();
}

void AdsManager::ShowAppOpenAd() {
  // isShowingAd stops a second show when a foreground event arrives while the ad is still on
  // screen.
  if (!isAdmobInitialized || !IsAppopenAdAvailable() || isShowingAd) return;
  // Handlers go on before the show call so that its opened or failed event is not missed.
  AppOpenEventHandlers();
  appOpenAd->show();
}

void AdsManager::AppOpenEventHandlers() {
  FullScreenAd& ad = *appOpenAd;
  ad.onAdFullScreenContentOpened = [h = self()] {
    fp::log::info("Displayed app open ad");
    if (AdsManager* m = h.get()) m->isShowingAd = true;
    fp::log::info("App open ad full screen content opened.");
  };
  ad.onAdFullScreenContentClosed = [h = self()] {
    fp::log::info("Closed app open ad");
    AdsManager* m = h.get();
    if (!m) return;
    // Emptying the slot lets the load 2 seconds later pass its guard, and clearing isShowingAd
    // allows that next ad to be shown.
    m->appOpenAd = nullptr;
    m->isShowingAd = false;
    m->invoke(2.0f, [m] { m->LoadAppOpenAd(); });
  };
  ad.onAdFullScreenContentFailed = [h = self()](const AdError& e) {
    fp::log::info("Failed to present the ad (reason: " + e.message + ")");
    AdsManager* m = h.get();
    if (!m) return;
    // The failed ad is dropped and replaced in the same way. isShowingAd is left alone because
    // only the opened handler sets it.
    m->appOpenAd = nullptr;
    m->invoke(2.0f, [m] { m->LoadAppOpenAd(); });
  };
}

}  // namespace game
