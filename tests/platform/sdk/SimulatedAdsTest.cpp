/*
 * Runs the simulated ad service on its own clock and checks what each tick brings. A load is
 * answered in a later tick with either an ad or an error, and the events of showing and closing
 * wait for a tick too. Showing an ad opens a session in the service, which refuses other
 * full-screen ads until it is closed. Outcomes come from the unit's script, its fill rate and the
 * device's connection. The device state is shared by the whole process, so it is reset before and
 * after each test.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/sdk/SimulatedAds.h"

namespace {

using namespace fp::sdk;

AdsConfig unitsWith(const std::string& unit, AdUnitDef def) {
  AdsConfig c;
  c.units[unit] = def;
  return c;
}

class SimulatedAdsTest : public ::testing::Test {
 protected:
  void SetUp() override { fp::Device::reset(); }
  void TearDown() override { fp::Device::reset(); }
  std::shared_ptr<SimulatedAds> make(AdsConfig c) { return std::make_shared<SimulatedAds>(std::move(c)); }

  // Loads one full-screen ad of the format and ticks until it answers.
  std::shared_ptr<FullScreenAd> loaded(SimulatedAds& ads, AdFormat f, const std::string& unit = "u") {
    // Stays null when the load fails. The callback writes to this local, so the unit's latency has
    // to fit within the 5 s tick below.
    std::shared_ptr<FullScreenAd> got;
    ads.loadFullScreen(f, unit, {}, [&](std::shared_ptr<FullScreenAd> ad, const AdError*) { got = ad; });
    ads.tick(5);
    return got;
  }
};

TEST_F(SimulatedAdsTest, InitialisationAnswersTheConfiguredAdaptersInOrderAfterItsLatency) {
  AdsConfig c;
  c.initLatency = 0.5;
  c.adapters = {{"a.First", false, "off"}, {"b.MobileAds", true, "on"}};
  auto ads = make(c);
  std::vector<std::pair<std::string, AdapterStatus>> got;
  int answers = 0;
  ads->initialize([&](const InitializationStatus& s) {
    // Copied out, so the checks after the callback do not depend on the status object.
    got = s.adapters;
    ++answers;
  });
  EXPECT_EQ(answers, 0) << "the answer never comes inside the call";
  ads->tick(0.4);
  EXPECT_EQ(answers, 0);
  ads->tick(0.1);
  // Has to hold before the list is indexed. Both adapters are reported, the one that is not ready
  // included.
  ASSERT_EQ(answers, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].first, "a.First");
  EXPECT_EQ(got[0].second.state, AdapterStatus::State::NotReady);
  EXPECT_EQ(got[0].second.description, "off");
  EXPECT_EQ(got[1].first, "b.MobileAds");
  EXPECT_EQ(got[1].second.state, AdapterStatus::State::Ready);
}

TEST_F(SimulatedAdsTest, ScriptedOutcomesComeFirstThenTheFillRate) {
  struct Case {
    const char* name;
    std::vector<std::string> outcomes;
    double fill;
    std::vector<int> codes;  // 0 = filled, else the error code, per load
  };
  // In the last case "error" gives the unit's own code 9, "fill" succeeds although the rate is 0,
  // and the third load, with the script used up, falls back to that rate and gets 3, the code for
  // no fill.
  const std::vector<Case> cases = {
      {"always fills", {}, 1.0, {0, 0, 0}},
      {"never fills", {}, 0.0, {3, 3, 3}},
      {"medium unit fails once", {"no-fill"}, 1.0, {3, 0, 0}},
      {"scripted error then fill", {"error", "fill"}, 0.0, {9, 0, 3}},
  };
  for (const Case& k : cases) {
    AdUnitDef u;
    u.outcomes = k.outcomes;
    u.fill = k.fill;
    u.error = {9, "Scripted."};
    // A new service for each case, so the script starts from its first entry.
    auto ads = make(unitsWith("u", u));
    std::vector<int> codes;
    for (size_t i = 0; i < k.codes.size(); ++i) {
      ads->loadInterstitial(
          "u", {}, [&](std::shared_ptr<FullScreenAd> ad, const AdError* e) { codes.push_back(ad ? 0 : e->code); });
      // Answers this load before the next is made, which keeps the codes in the order of the
      // requests.
      ads->tick(1);
    }
    EXPECT_EQ(codes, k.codes) << k.name;
  }
}

TEST_F(SimulatedAdsTest, TheSameSeedGivesTheSameFills) {
  AdUnitDef u;
  u.fill = 0.5;
  auto run = [&] {
    // Each run starts a new service with the same default seed; one service used for both runs
    // would go on with its sequence.
    auto ads = make(unitsWith("u", u));
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
      ads->loadRewarded("u", {}, [&](std::shared_ptr<FullScreenAd> ad, const AdError*) { pattern += ad ? 'F' : '-'; });
      ads->tick(1);
    }
    return pattern;
  };
  const std::string a = run();
  EXPECT_EQ(a, run());
  // Both results have to occur, or a service that always fills would pass the comparison as well.
  EXPECT_NE(a.find('F'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(SimulatedAdsTest, OfflineNoRequestSucceeds) {
  // Applies to the whole process, and TearDown takes it back.
  fp::Device::setReachabilityOverride(false);
  auto ads = make(AdsConfig{});
  const AdError* seen = nullptr;
  // The error is copied while the callback runs, because the pointer may not be good afterwards.
  // Later, seen is only compared with null.
  AdError copy;
  ads->loadAppOpen("u", ScreenOrientation::Portrait, {}, [&](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
    EXPECT_FALSE(ad);
    seen = e;
    if (e) copy = *e;
  });
  auto banner = ads->createBanner("b", AdSize::banner(), AdPosition::Bottom);
  bool bannerFailed = false;
  // Stays false for any other code, so one flag checks both the event and its reason.
  banner->onBannerAdLoadFailed = [&](const AdError& e) { bannerFailed = e.code == 2; };
  banner->loadAd({});
  ads->tick(5);
  ASSERT_TRUE(seen);
  EXPECT_EQ(copy.code, 2);
  EXPECT_TRUE(bannerFailed);
  EXPECT_TRUE(ads->bannersOnScreen().empty());
}

TEST_F(SimulatedAdsTest, ABannerIsOnScreenOnlyWhileLoadedAndShown) {
  auto ads = make(AdsConfig{});
  auto banner = ads->createBanner("b", AdSize::mediumRectangle(), AdPosition::BottomLeft);
  int impressions = 0;
  banner->onAdImpressionRecorded = [&] { ++impressions; };
  banner->loadAd({});
  // Hidden before the answer arrives: the load still completes, but nothing is shown and no
  // impression counted.
  banner->hide();
  ads->tick(1);
  EXPECT_TRUE(banner->loaded());
  EXPECT_TRUE(ads->bannersOnScreen().empty()) << "hidden";
  EXPECT_EQ(impressions, 0);
  // A move made while hidden takes effect when the banner is shown. The impression then comes with
  // the next tick.
  banner->setPosition(AdPosition::Center);
  banner->show();
  ads->tick(0.016);
  ASSERT_EQ(ads->bannersOnScreen().size(), 1u);
  EXPECT_EQ(ads->bannersOnScreen()[0]->position(), AdPosition::Center);
  EXPECT_EQ(impressions, 1);
  // Takes the banner off the screen at once, with no tick needed.
  banner->destroy();
  EXPECT_TRUE(ads->bannersOnScreen().empty());
}

TEST_F(SimulatedAdsTest, AnInterstitialClosesOnlyAfterItsCountdown) {
  AdsConfig c;
  c.closeAfter = 3;
  auto ads = make(c);
  auto ad = loaded(*ads, AdFormat::Interstitial);
  ASSERT_TRUE(ad);
  std::vector<std::string> events;
  ad->onAdFullScreenContentOpened = [&] { events.push_back("opened"); };
  ad->onAdImpressionRecorded = [&] { events.push_back("impression"); };
  ad->onAdFullScreenContentClosed = [&] { events.push_back("closed"); };
  ad->show();
  EXPECT_TRUE(events.empty()) << "events come at the next frame";
  // This tick does two things: it delivers the waiting events and takes the first second off the
  // countdown, leaving 3 - 1 = 2.
  ads->tick(1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "impression"}));
  EXPECT_FALSE(ads->closeFullScreen()) << "1 s into a 3 s countdown";
  EXPECT_NEAR(ads->fullScreenSession()->secondsUntilClosable(), 2, 1e-6);
  // 1 + 2 = 3 s, exactly the countdown, is already enough. Closing ends the session at once, and
  // the event follows a tick later.
  ads->tick(2);
  EXPECT_TRUE(ads->closeFullScreen());
  EXPECT_FALSE(ads->fullScreenSession());
  ads->tick(0.016);
  EXPECT_EQ(events.back(), "closed");
  EXPECT_FALSE(ad->canShowAd()) << "shown once";
}

TEST_F(SimulatedAdsTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  AdsConfig c;
  c.rewardedLength = 5;
  for (bool watch : {false, true}) {
    auto ads = make(c);
    auto ad = loaded(*ads, AdFormat::Rewarded);
    int rewards = 0;
    ad->show([&](const Reward&) { ++rewards; });
    // Just short of the 5 s length. The extra 0.2 s in the second round brings it to 5.1, past the
    // end.
    ads->tick(4.9);
    EXPECT_EQ(rewards, 0);
    if (watch) ads->tick(0.2);
    EXPECT_TRUE(ads->closeFullScreen()) << "a rewarded ad can always be left";
    // Gives a late reward the chance to arrive, so a count of 0 after leaving early is final.
    ads->tick(1);
    EXPECT_EQ(rewards, watch ? 1 : 0) << (watch ? "watched" : "left early");
  }
}

TEST_F(SimulatedAdsTest, OnlyOneFullScreenAdAtATimeAndEachOnlyOnce) {
  auto ads = make(AdsConfig{});
  // Both are loaded before either is shown, so a refusal can only come from the show itself.
  auto first = loaded(*ads, AdFormat::Interstitial);
  auto second = loaded(*ads, AdFormat::AppOpen);
  int firstFailed = 0, secondFailed = 0;
  first->onAdFullScreenContentFailed = [&](const AdError& e) { firstFailed = e.code; };
  second->onAdFullScreenContentFailed = [&](const AdError& e) { secondFailed = e.code; };
  first->show();
  second->show();
  // By now the ad is used up and a session is open as well. The code has to be 4, for the used ad,
  // and not 5, for the occupied screen.
  first->show();
  ads->tick(0.016);
  EXPECT_EQ(secondFailed, 5);
  EXPECT_EQ(firstFailed, 4);
  // The refused calls leave the running session alone.
  EXPECT_EQ(ads->fullScreenSession()->format, AdFormat::Interstitial);
  EXPECT_TRUE(second->canShowAd()) << "a refused show leaves the ad usable";
}

}  // namespace
