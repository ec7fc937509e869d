// Banners refresh by themselves while on screen, and a tap on one opens the advertiser's page as a
// full-screen session until it is closed. Time is the service's own clock (tick), never a sleep.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/sdk/SimulatedAds.h"

namespace {

using namespace fp::sdk;

// Every event of one banner, in order.
struct BannerLog {
  // Holds what has arrived since the last take(), with an error's code written into its text, as
  // in "failed 3".
  std::vector<std::string> events;
  // The handlers keep a pointer to this log, so it has to outlive any tick that can still raise an
  // event on the banner. The fixture makes it a member for that reason, while the banners are
  // locals of each test.
  void watch(BannerView& b) {
    b.onBannerAdLoaded = [this] { events.push_back("loaded"); };
    b.onBannerAdLoadFailed = [this](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); };
    b.onAdClicked = [this] { events.push_back("clicked"); };
    b.onAdFullScreenContentOpened = [this] { events.push_back("opened"); };
    b.onAdFullScreenContentClosed = [this] { events.push_back("closed"); };
  }
  // Hands over the events and leaves the list empty, so each check sees just what came after the
  // check before it.
  std::vector<std::string> take() { return std::exchange(events, {}); }
};

class BannerTest : public ::testing::Test {
 protected:
  void SetUp() override { fp::Device::reset(); }
  void TearDown() override { fp::Device::reset(); }

  /// A service refreshing every 30 s, its units answering in 0.5 s with these outcomes first.
  std::shared_ptr<SimulatedAds> make(std::vector<std::string> outcomes = {}, double refresh = 30) {
    AdsConfig c;
    c.bannerRefreshSeconds = refresh;
    // loadedBanner() ticks exactly this long, so the two values have to change together.
    c.defaultUnit.latency = 0.5;
    c.defaultUnit.outcomes = std::move(outcomes);
    return std::make_shared<SimulatedAds>(c);
  }
  /// A banner loaded and on screen, its load event already taken.
  std::shared_ptr<BannerView> loadedBanner(SimulatedAds& ads) {
    // One tick of the full 0.5 s latency is enough for the answer. The check is an EXPECT because
    // an ASSERT returns without a value and so cannot stand in a function that returns the banner.
    auto b = ads.createBanner(BannerViewDef{"b"});
    log.watch(*b);
    b->loadAd({});
    ads.tick(0.5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded"}));
    return b;
  }
  /// Ticks `seconds` in frames of 0.25 s.
  static void run(SimulatedAds& ads, double seconds) {
    // Steps of 0.25 add up exactly in binary, and the small margin stops an extra frame when t has
    // reached the target. 29.75 s gives 119 frames, while a length between steps is rounded up:
    // 0.3 s gives two.
    for (double t = 0; t + 1e-9 < seconds; t += 0.25) ads.tick(0.25);
  }
  BannerLog log;
};

TEST_F(BannerTest, ALoadedBannerLoadsAnewAfterItsIntervalOnScreenAndRaisesLoadedEachTime) {
  auto ads = make();
  auto b = loadedBanner(*ads);
  ASSERT_EQ(b->size(), AdSize::banner()) << "the Def's default size";
  ASSERT_EQ(b->position(), AdPosition::Bottom) << "the Def's default position";
  // The first load is already counted here, so the later numbers are refreshes alone.
  const int before = ads->requestsMade();
  run(*ads, 29.75);
  EXPECT_EQ(ads->requestsMade(), before) << "not before the interval";
  run(*ads, 0.25);
  EXPECT_EQ(ads->requestsMade(), before + 1);
  EXPECT_EQ(ads->bannersOnScreen().size(), 1u) << "the old ad stays up while the new one loads";
  run(*ads, 0.5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded"}));
  // The clock stands at 31 here, since 0.5 went on the first load and 30.5 on the first refresh,
  // so this run ends at 93, before a further refresh would be due at 122.
  run(*ads, 62);  // refreshes 30 s after each answer: at 61 and 91.5, answered at 61.5 and 92
  EXPECT_EQ(log.take(), (std::vector<std::string>{"loaded", "loaded"})) << "every interval from each fill";
  EXPECT_EQ(ads->requestsMade(), before + 3);
}

TEST_F(BannerTest, AFailedRefreshRaisesFailedTakesTheBannerDownAndEndsTheRefreshes) {
  // The first outcome answers the initial load and the second the refresh. The third is there so
  // that an unwanted later request would fill and show up as a "loaded" event.
  auto ads = make({"fill", "no-fill", "fill"});
  auto b = loadedBanner(*ads);
  // 30 s until the refresh is requested plus 0.5 s until it is answered.
  run(*ads, 30.5);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"failed 3"}));
  EXPECT_TRUE(ads->bannersOnScreen().empty());
  const int after = ads->requestsMade();
  run(*ads, 90);
  EXPECT_EQ(ads->requestsMade(), after) << "only a loaded banner refreshes; the game decides what follows";
  EXPECT_TRUE(log.take().empty());
}

TEST_F(BannerTest, OnlyTimeOnScreenCountsTowardsARefresh) {
  auto ads = make();
  auto b = loadedBanner(*ads);
  // The time on screen is kept through hiding, not restarted: 20 + 9.75 = 29.75 s is still too
  // early, and the last frame makes it 30. The 120 s hidden in between would be four whole
  // intervals.
  run(*ads, 20);
  b->hide();
  const int before = ads->requestsMade();
  run(*ads, 120);
  EXPECT_EQ(ads->requestsMade(), before) << "hidden: no refresh";
  b->show();
  run(*ads, 9.75);
  EXPECT_EQ(ads->requestsMade(), before);
  run(*ads, 0.25);
  EXPECT_EQ(ads->requestsMade(), before + 1) << "20 s before hiding + 10 s after";
}

TEST_F(BannerTest, WithoutAnIntervalABannerNeverRefreshes) {
  // An interval of 0 switches refreshing off instead of refreshing at each frame. The 600 s below
  // would hold twenty of the usual intervals.
  auto ads = make({}, 0);
  auto b = loadedBanner(*ads);
  const int before = ads->requestsMade();
  run(*ads, 600);
  EXPECT_EQ(ads->requestsMade(), before);
}

TEST_F(BannerTest, ATapOpensTheAdvertisersPageUntilItIsClosed) {
  auto ads = make();
  auto b = loadedBanner(*ads);
  ASSERT_TRUE(ads->tapBanner(*b));
  EXPECT_TRUE(log.take().empty()) << "events come at the next frame, never inside the call";
  // The session exists as soon as the tap returns; only the callbacks wait for the tick.
  auto page = ads->fullScreenSession();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->format, AdFormat::Banner);
  EXPECT_EQ(page->unitId, "b");
  EXPECT_TRUE(page->closable()) << "the page closes at once";
  EXPECT_FALSE(page->rewarded);
  ads->tick(0.016);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"clicked", "opened"}));

  EXPECT_FALSE(ads->tapBanner(*b)) << "the page covers the banner";
  // Starts out null, so the check after the run proves that loads are still answered while the
  // page is open. It is the show that gets refused.
  auto inter = std::shared_ptr<FullScreenAd>();
  ads->loadInterstitial("i", {}, [&](std::shared_ptr<FullScreenAd> ad, const AdError*) { inter = ad; });
  run(*ads, 0.5);
  ASSERT_TRUE(inter);
  int interFailed = 0;
  inter->onAdFullScreenContentFailed = [&](const AdError& e) { interFailed = e.code; };
  inter->show();
  ads->tick(0.016);
  EXPECT_EQ(interFailed, 5) << "one full-screen thing at a time";

  // Read after the interstitial's request, so that load cannot pass for a refresh. The minute that
  // follows is twice the interval.
  const int before = ads->requestsMade();
  run(*ads, 60);
  EXPECT_EQ(ads->requestsMade(), before) << "no refresh while the page covers the game";

  ASSERT_TRUE(ads->closeFullScreen());
  EXPECT_FALSE(ads->fullScreenSession());
  ads->tick(0.016);
  // No "loaded" or "failed" stands beside "closed", so the banner stayed quiet for the whole time
  // the page was open.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(ads->closeFullScreen()) << "nothing left to close";
}

TEST_F(BannerTest, ABannerNotOnScreenCannotBeTapped) {
  auto ads = make();
  // Being loaded is not enough when hidden, and the second banner was never loaded at all. Neither
  // refused tap may leave a session behind.
  auto hidden = loadedBanner(*ads);
  hidden->hide();
  EXPECT_FALSE(ads->tapBanner(*hidden));
  auto unloaded = ads->createBanner(BannerViewDef{"c", AdSize::mediumRectangle(), AdPosition::Center});
  EXPECT_FALSE(ads->tapBanner(*unloaded));
  EXPECT_FALSE(ads->fullScreenSession());
}

}  // namespace
