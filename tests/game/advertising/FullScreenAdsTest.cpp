/*
 * Checks when full-screen ads come up, when they pay or call back, and what happens to the game
 * beneath them. Each test builds an AdsRig, takes its initialised AdsManager, asks for an ad or
 * reports an app state, and then steps frames or seconds, because loading screens, closes and
 * reloads play out as the world advances. Ads are ended through closeFullScreen, or through the
 * page's own Close button in the banner test. The last tests place a real level and drag from its
 * walker to tell whether touches get through.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AdsRig.h"
#include "game/advertising/AdScreen.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace {

using fp::sdk::AdFormat;
using fp::test::AdsRig;
using fp::test::fastNetwork;
using game::AdsManager;
using game::AdsStatus;
namespace units = fp::test::units;

fp::SceneObject* loadingScreen(AdsManager& m) { return m.Fake_load.get()->Loading.get(); }

// ---- Interstitial behind its loading screen ----

TEST(Interstitial, AReadyAdStopsGameTimeForTwoRealSecondsThenShowsAndTheCallbackFollows) {
  AdsRig rig;
  AdsManager* m = rig.initialisedManager();
  ASSERT_TRUE(m->InterAdReady());
  // A scale of 0.5 tells two outcomes apart: putting the old scale back would give 0.5 after the
  // loading screen, while the expected result is 1.
  rig.engine().setTimeScale(0.5f);
  int called = 0;
  m->Show_Ad_Inter([&] { ++called; }, false);
  EXPECT_TRUE(loadingScreen(*m)->activeSelf());
  // The steps straddle both deadlines: 1.9 s is short of the 2 s wait, 2.02 s is past it, and 2.14
  // s is past the callback's 2.1 s. Changing one step means checking the sums of the others.
  rig.world().seconds(1.9);
  EXPECT_EQ(rig.engine().time().timeScale, 0) << "game time stands still behind the loading screen";
  EXPECT_FALSE(AdsRig::onScreen());
  EXPECT_EQ(called, 0);
  rig.world().seconds(0.12);
  EXPECT_EQ(rig.engine().time().timeScale, 1) << "a time scale other than 1 before is 1 after";
  ASSERT_TRUE(AdsRig::onScreen());
  EXPECT_EQ(AdsRig::onScreen()->format, AdFormat::Interstitial);
  EXPECT_EQ(called, 0) << "the callback waits 0.1 s more";
  rig.world().seconds(0.12);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(loadingScreen(*m)->activeSelf());
  // Drops the events of loading and showing, so that the next read holds the close alone.
  AdsRig::events();
  rig.world().seconds(1);
  EXPECT_TRUE(fp::sdk::Sdk::ads().closeFullScreen());
  rig.world().frames(1);
  EXPECT_EQ(AdsRig::events(), std::vector<std::string>{"Admob_iAd_Closed_H_Ecpm"});
  // Between the close and the reload 3 s later nothing is ready: the callback runs at once.
  m->Show_Ad_Inter([&] { ++called; }, false);
  EXPECT_EQ(called, 2);
  rig.world().seconds(3.2);
  EXPECT_EQ(AdsRig::events(), std::vector<std::string>{"Admob_iAd_LoadRequest_H_Ecpm"});
  EXPECT_TRUE(m->InterAdReady());
}

TEST(Interstitial, WithoutAReadyAdTheCallbackRunsAtOnceAndNoScreenOpens) {
  auto config = fastNetwork();
  // The second script entry would fill, so an ad that is still not ready after 5 s shows that no
  // second request was made.
  config.ads.units[units::kInter] = fp::test::scripted({"no-fill", "fill"});
  AdsRig rig(config);
  AdsManager* m = rig.initialisedManager();
  EXPECT_EQ(AdsManager::iAdStatus, AdsStatus::NoInventory);
  EXPECT_FALSE(AdsManager::Interstitial_HighEcpm) << "a failed load puts the unit out of service";
  int called = 0;
  m->Show_Ad_Inter([&] { ++called; }, false);
  m->Show_Ad_Inter(nullptr, false);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(loadingScreen(*m)->activeSelf());
  rig.world().seconds(5);
  EXPECT_FALSE(m->InterAdReady()) << "and it is never asked for again";
}

TEST(Interstitial, LevelsOneToTenPaceItByTheAdsCounterAndLaterLevelsAlwaysAsk) {
  struct Case {
    int level, adsBefore;
    bool shown;
    int adsAfter;
  };
  // On levels 1 to 10 a start with Ads at 0 or 1 only adds one, and a start at 2 shows the ad and
  // leaves 1. Counting from 0, the third start shows an ad, and after that every second one does:
  // 1 becomes 2, then 2 shows and becomes 1 again. On levels 11 and 12 the ad is shown and the
  // counter stays as it was.
  const std::vector<Case> cases = {
      {1, 0, false, 1},  {1, 1, false, 2}, {1, 2, true, 1},  {10, 2, true, 1},
      {10, 1, false, 2}, {11, 0, true, 0}, {11, 2, true, 2}, {12, 1, true, 1},
  };
  for (const Case& k : cases) {
    AdsRig rig;
    AdsManager* m = rig.initialisedManager();
    // Both settings are written before startLevel, since the pacing is decided as the level
    // starts. The 20 lies above the highest level in the table, 12.
    rig.world().settings().setInt("Unlock_Levels", 20);
    rig.world().settings().setInt("Ads", k.adsBefore);
    rig.world().startLevel(k.level, 2);
    const std::string what = "level " + std::to_string(k.level) + ", Ads " + std::to_string(k.adsBefore);
    EXPECT_EQ(loadingScreen(*m)->activeSelf(), k.shown) << what;
    EXPECT_EQ(rig.engine().time().timeScale == 0, k.shown) << what;
    EXPECT_EQ(rig.world().settings().getInt("Ads"), k.adsAfter) << what;
  }
}

// ---- Rewarded ad and rewarded interstitial ----

struct RewardRig {
  RewardRig() : manager(rig.initialisedManager()) {}
  // Asks for a reward; the format that came up, or nothing.
  std::optional<AdFormat> ask() {
    // The callback holds a pointer to this rig, so the rig must stay in place until the ad is done
    // with it.
    manager->Show_Ad_Reward([this] { ++paid; });
    rig.world().frames(2);
    auto s = AdsRig::onScreen();
    return s ? std::optional(s->format) : std::nullopt;
  }
  // Closes the ad after `seconds` on screen, then waits for the formats to load again.
  void closeAfter(double seconds) {
    rig.world().seconds(seconds);
    fp::sdk::Sdk::ads().closeFullScreen();
    rig.world().seconds(0.5);
  }
  // Declared before manager because members are initialised in declaration order and the
  // constructor reads rig to fill manager.
  AdsRig rig;
  AdsManager* manager;
  int paid = 0;
};

// The closes at 0.2 s and 1.2 s fall between the requests, one without a reward and one with it,
// and neither changes whose turn is next.
TEST(Rewarded, RequestsAlternateRewardedThenRewardedInterstitialWhateverHappenedBefore) {
  RewardRig r;
  EXPECT_TRUE(r.manager->IsRewardAdReady());
  EXPECT_EQ(r.ask(), AdFormat::Rewarded);
  r.closeAfter(0.2);  // left early
  EXPECT_EQ(r.ask(), AdFormat::RewardedInterstitial);
  r.closeAfter(1.2);
  EXPECT_EQ(r.ask(), AdFormat::Rewarded);
  r.closeAfter(2.2);
  EXPECT_EQ(r.manager->a, 1);
}

TEST(Rewarded, WhoPaysWhen) {
  struct Case {
    const char* name;
    bool askFirstForTheInterstitial;
    double watched;  // seconds on screen before the close
    int paid;
  };
  const std::vector<Case> cases = {
      {"a rewarded ad watched to its end pays once", false, 2.2, 1},
      {"a rewarded ad left early pays nothing", false, 0.5, 0},
      {"a rewarded interstitial pays when it closes, earned or not", true, 1.1, 1},
      {"a rewarded interstitial watched to its end pays once", true, 2.2, 1},
  };
  for (const Case& k : cases) {
    RewardRig r;
    // The rewarded ad has the first turn, so it is asked for and closed after 0.1 s to reach the
    // rewarded interstitial. Then paid is cleared, so that only the ad under test counts.
    if (k.askFirstForTheInterstitial) {
      r.ask();
      r.closeAfter(0.1);
      r.paid = 0;
    }
    ASSERT_TRUE(r.ask()) << k.name;
    r.closeAfter(k.watched);
    // The exact count matters: paying once on earning and again on closing would read 2 in the
    // last row.
    EXPECT_EQ(r.paid, k.paid) << k.name;
    EXPECT_FALSE(AdsRig::onScreen()) << k.name;
  }
}

TEST(Rewarded, AFormatThatIsNotReadyShowsNothingPaysNothingAndStillTakesItsTurn) {
  auto config = fastNetwork();
  config.ads.units[units::kRewarded] = fp::test::scripted({"no-fill"});
  AdsRig rig(config);
  AdsManager* m = rig.initialisedManager();
  EXPECT_FALSE(AdsManager::RewardVideo_High_Ecpm);
  // One ready format of the two is enough for IsRewardAdReady, so true does not promise that the
  // next request shows an ad: the first one below shows none.
  EXPECT_TRUE(m->IsRewardAdReady()) << "the rewarded interstitial is ready";
  int paid = 0;
  m->Show_Ad_Reward([&] { ++paid; });  // the rewarded ad's turn: none
  rig.world().frames(2);
  EXPECT_FALSE(AdsRig::onScreen());
  m->Show_Ad_Reward([&] { ++paid; });  // the rewarded interstitial's turn
  rig.world().seconds(1.1);
  ASSERT_TRUE(AdsRig::onScreen());
  fp::sdk::Sdk::ads().closeFullScreen();
  rig.world().frames(2);
  EXPECT_EQ(paid, 1);
}

// ---- App-open ad ----

TEST(AppOpen, ComingBackToTheForegroundShowsItOnceAndGoingAwayShowsNothing) {
  AdsRig rig;
  AdsManager* m = rig.initialisedManager();
  ASSERT_TRUE(m->IsAppopenAdAvailable());
  auto& app = fp::sdk::Sdk::appState();
  app.notify(fp::sdk::AppState::Background);
  rig.world().frames(2);
  EXPECT_FALSE(AdsRig::onScreen()) << "going to the background never shows anything";
  app.notify(fp::sdk::AppState::Foreground);
  rig.world().frames(2);
  ASSERT_TRUE(AdsRig::onScreen());
  EXPECT_EQ(AdsRig::onScreen()->format, AdFormat::AppOpen);
  EXPECT_TRUE(m->isShowingAd);
  app.notify(fp::sdk::AppState::Background);
  app.notify(fp::sdk::AppState::Foreground);  // back again while it is up: nothing more
  // Calling the handler directly as well covers a repeat that does not come through the app-state
  // service.
  m->OnAppStateChanged(fp::sdk::AppState::Foreground);
  rig.world().frames(2);
  EXPECT_TRUE(m->isShowingAd);
  rig.world().seconds(1);
  ASSERT_TRUE(fp::sdk::Sdk::ads().closeFullScreen());
  rig.world().frames(2);
  EXPECT_FALSE(m->isShowingAd);
  EXPECT_FALSE(m->IsAppopenAdAvailable());
  rig.world().seconds(2.2);
  EXPECT_TRUE(m->IsAppopenAdAvailable()) << "loaded again 2 s after the close";
}

TEST(AppOpen, OfflineWhenItClosesTheSlotStaysEmpty) {
  AdsRig rig;
  AdsManager* m = rig.initialisedManager();
  m->OnAppStateChanged(fp::sdk::AppState::Foreground);
  rig.world().seconds(1.1);
  // The device goes offline before the close, and the 5 s below are well past the 2 s after which
  // the slot fills again online.
  fp::Device::setReachabilityOverride(false);
  fp::sdk::Sdk::ads().closeFullScreen();
  rig.world().seconds(5);
  EXPECT_FALSE(m->IsAppopenAdAvailable());
}

// ---- What the player sees ----

// A stroke from the level's green walker to its house in level canvas units, read from the placed
// level, so these tests do not depend on where a shipped level puts them.
std::vector<fp::Vec2> walkerToHouse(fp::test::GameWorld& w) {
  // For a walker at (-200, 0) and a house at (100, 60) the stroke is (-200, 0), (-50, 30), (100,
  // 60). The level needs a green drawer and at least one house, since neither lookup is checked.
  auto at = [](fp::SceneObject& o) { return o.getComponent<fp::RectTransform>()->anchoredPosition(); };
  const fp::Vec2 from = at(w.drawer("Green")->object());
  const fp::Vec2 to = at(w.level()->Houses.front()->object());
  return {from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to};
}

TEST(AdScreen, WhileAFullScreenAdIsUpTheGameUnderneathTakesNoTouch) {
  AdsRig rig;
  rig.initialisedManager();
  rig.world().startLevel(1);
  auto* manager = rig.world().manager();
  AdsManager::Instance->OnAppStateChanged(fp::sdk::AppState::Foreground);
  rig.world().frames(2);
  ASSERT_TRUE(AdsRig::onScreen());
  // A drag from the walker: with the ad up, the drawer never hears of it.
  const std::vector<fp::Vec2> stroke = walkerToHouse(rig.world());
  rig.world().drag(stroke);
  EXPECT_FALSE(manager->HintUse) << "the walker under the ad took the touch";
  rig.world().seconds(1);
  ASSERT_TRUE(fp::sdk::Sdk::ads().closeFullScreen());
  rig.world().frames(2);
  // This second drag is the control: without it, a stroke that missed the walker would pass the
  // check above as well. HintUse is the sign that the stroke was taken.
  rig.world().drag(stroke);
  EXPECT_TRUE(manager->HintUse) << "the same drag reaches the walker once the ad is gone";
}

TEST(AdScreen, ATapOnADrawnBannerOpensTheLabelledTestPageOverTheGameUntilItsCloseIsPressed) {
  AdsRig rig;
  rig.initialisedManager();
  rig.world().startLevel(1);
  auto* manager = rig.world().manager();
  rig.world().frames(2);
  auto* screen = rig.engine().findObjectOfType<game::AdScreen>();
  ASSERT_NE(screen, nullptr);
  ASSERT_FALSE(screen->bannerRects().empty()) << "the small banners are drawn";
  // Both lists are read at the front and must run in the same order, because the callbacks have to
  // sit on the banner whose rect is tapped below.
  auto banner = fp::sdk::Sdk::ads().bannersOnScreen().front();
  std::vector<std::string> events;
  banner->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
  banner->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };

  const fp::Rect r = screen->bannerRects().front();  // the oldest banner's rect
  const fp::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
  // Down and up go in on separate frames, so that the UI sees a press and then a release at the
  // same point, which makes a tap.
  fp::Input::injectPointerDown(centre);
  rig.world().frames(1);
  fp::Input::injectPointerUp(centre);
  rig.world().frames(2);
  auto page = AdsRig::onScreen();
  ASSERT_TRUE(page) << "the tap opened nothing";
  EXPECT_EQ(page->format, AdFormat::Banner);
  EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
  fp::SceneObject* shown = screen->object().find("Full Screen Ad");
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->activeInHierarchy());
  auto* format = shown->find("Card")->find("Format")->getComponent<fp::Text>();
  EXPECT_EQ(format->text, "Banner: the advertiser's page");
  EXPECT_EQ(shown->find("Card")->find("Heading")->getComponent<fp::Text>()->text, "Test advertisement");

  const std::vector<fp::Vec2> stroke = walkerToHouse(rig.world());
  rig.world().drag(stroke);
  EXPECT_FALSE(manager->HintUse) << "the walker under the page took the touch";

  auto* close = shown->find("Safe Area")->find("Close")->getComponent<fp::Button>();
  ASSERT_TRUE(close->interactable()) << "the page closes at once";
  // The page is closed through its own button and not through closeFullScreen, so the player's way
  // out is the one tested. The object is hidden afterwards, not destroyed, which is why shown can
  // still be read.
  ASSERT_TRUE(close->click());
  rig.world().frames(2);
  EXPECT_FALSE(AdsRig::onScreen());
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  rig.world().drag(stroke);
  EXPECT_TRUE(manager->HintUse) << "the same drag reaches the walker once the page is gone";
}

}  // namespace
