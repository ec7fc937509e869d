// The cross-promotion manager against a promotion server on a loopback port: the remote texts, the
// download chain and its retries, the panel with its skip button and banners, and offline play.
#include <gtest/gtest.h>

#include "game/cross_promotion/LoadCp.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/WebClient.h"
#include "platform/ui/Button.h"
#include "support/PromoRig.h"

namespace fp::test {
namespace {

using game::CP_Manager;

std::vector<std::string> names(const CP_Manager& cp) {
  std::vector<std::string> out;
  for (auto& d : cp.Data) out.push_back(d.name);
  return out;
}

TEST(CrossPromotionTexts, TheSwitchTextIsReadAsTheGameReadsIt) {
  struct Case {
    const char* text;
    bool on, closeBanners;
  };
  for (Case c : {Case{"true,true", true, true}, Case{" true ,false", true, false}, Case{"True,true", false, true},
                 Case{"true", false, false}, Case{"false,true,true", false, true}}) {
    PromoRig rig;
    rig.content(c.text, "1", 1);
    rig.startPromoScene();
    ASSERT_TRUE(rig.settle()) << c.text;
    EXPECT_EQ(rig.cp()->BackenedCalling, c.on) << c.text;
    EXPECT_EQ(rig.cp()->Close_Banner, c.closeBanners) << c.text;
    // The count is asked for only when the switch says on.
    EXPECT_EQ(rig.server.requestCount("/Max_CP.txt"), c.on ? 1 : 0) << c.text;
  }
}

TEST(CrossPromotionTexts, TheCountTextGivesTheGamesToLoad) {
  struct Case {
    const char* text;
    int total;
    std::vector<std::string> loaded;
  };
  for (const Case& c : {Case{" 3\n", 3, {"Ad1", "Ad2", "Ad3"}}, Case{"abc", 0, {}}, Case{"0", 0, {}}, Case{"2x", 0, {}},
                        Case{"99999999999", 0, {}}}) {
    PromoRig rig;
    rig.content("true,false", c.text, 3);
    rig.startPromoScene();
    ASSERT_TRUE(rig.settle()) << c.text;
    EXPECT_EQ(rig.cp()->Total_CP, c.total) << c.text;
    EXPECT_EQ(names(*rig.cp()), c.loaded) << c.text;
    EXPECT_EQ(rig.cp()->CheckCP_Loaded(), c.total > 0) << c.text;
  }
}

// --promo-base and FOURPATHS_PROMO_BASE keep each address's file name under the new base.
TEST(CrossPromotionAddresses, AnotherBaseKeepsTheFileNames) {
  const std::string scene = "https://promo.fourpaths.example/cp/Ad1.png";
  fp::WebClient::shutdown();  // no network thread reads the environment while it changes
  CP_Manager::setAddressBase(std::nullopt);
  ::unsetenv("FOURPATHS_PROMO_BASE");
  EXPECT_EQ(CP_Manager::addressFor(scene), scene);
  ::setenv("FOURPATHS_PROMO_BASE", "http://127.0.0.1:8765", 1);
  EXPECT_EQ(CP_Manager::addressFor(scene), "http://127.0.0.1:8765/Ad1.png");
  CP_Manager::setAddressBase("http://10.0.0.2/promo/");  // the option wins over the variable
  EXPECT_EQ(CP_Manager::addressFor(scene), "http://10.0.0.2/promo/Ad1.png");
  ::unsetenv("FOURPATHS_PROMO_BASE");
  CP_Manager::setAddressBase(std::nullopt);
}

TEST(CrossPromotionDownloads, GamesLoadInOrderWithEveryAd1Replaced) {
  PromoRig rig;
  rig.content("true,false", "3", 3);
  fp::LogCapture log;
  rig.startPromoScene();
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.paths(), (std::vector<std::string>{"/CPCalling.txt", "/Max_CP.txt", "/Ad1.png", "/Ad1.txt", "/Ad2.png",
                                                   "/Ad2.txt", "/Ad3.png", "/Ad3.txt"}));
  // The picture template carries "Ad1" twice (in its query too): both become Ad3.
  EXPECT_TRUE(log.contains("Ad3    " + rig.server.base() + "Ad3.png?from=Ad3"));
  EXPECT_TRUE(log.contains("Game Link   " + rig.server.base() + "Ad3.txt"));
  // One item per game under the container, in game order, each with its link and picture.
  fp::SceneObject* container = rig.cp()->CP_Parent.get();
  ASSERT_NE(container, nullptr);
  ASSERT_EQ(container->childCount(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto* item = container->child(i)->getComponent<game::LoadCp>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->link, "https://games.test/ad" + std::to_string(i + 1) + "\n");
    ASSERT_TRUE(item->RawImage.get());
    EXPECT_EQ(item->RawImage->texture, rig.cp()->Data[i].CpTexture);
    EXPECT_TRUE(item->Texture);
  }
}

TEST(CrossPromotionDownloads, AnErrorPageIsAnAnswerAndARefusedConnectionIsNot) {
  {
    PromoRig rig;
    rig.content("true,false", "2", 2);
    rig.server.misbehaveOn("/Ad2.txt", promo::Misbehaviour::Error);
    rig.startPromoScene();
    ASSERT_TRUE(rig.settle());
    ASSERT_EQ(names(*rig.cp()), (std::vector<std::string>{"Ad1", "Ad2"}));
    EXPECT_NE(rig.cp()->Data[1].Link.find("500"), std::string::npos) << "the error page is the link text";
    EXPECT_EQ(rig.server.requestCount("/Ad2.txt"), 1);
  }
  {
    PromoRig rig;
    rig.content("true,true", "2", 2);
    rig.server.stop();  // nothing listens: every connection is refused
    rig.startPromoScene();
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.cp()->BackenedCalling);
    EXPECT_TRUE(rig.cp()->Data.empty());
    int ran = 0;
    rig.cp()->Show_CP_withAction([&] { ++ran; });
    EXPECT_EQ(ran, 1) << "with cross-promotion off the action runs at once";
  }
}

// Without the web library the exchange ends as it does offline: nothing asked, nothing shown, the
// game goes on, and the log says what is missing.
TEST(CrossPromotionDownloads, WithoutTheWebLibraryThePanelStaysOffAndTheGameGoesOn) {
  fp::WebClient::shutdown();
  fp::CurlLibrary::useLibraryFile("libfp-no-such-web-library.so.0");
  struct Restore {
    ~Restore() {
      fp::WebClient::shutdown();
      fp::CurlLibrary::useLibraryFile("");
    }
  } restore;
  PromoRig rig;
  rig.content("true,true", "2", 2);
  fp::LogCapture log;
  rig.startPromoScene();
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.server.requestCount("/CPCalling.txt") + rig.server.requestCount("/Max_CP.txt"), 0);
  EXPECT_FALSE(rig.cp()->BackenedCalling);
  EXPECT_TRUE(rig.cp()->Data.empty());
  int ran = 0;
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_EQ(ran, 1) << "with cross-promotion off the action runs at once";
  EXPECT_FALSE(rig.cp()->CP_Panel->activeSelf());
  rig.world->frames(10);
  EXPECT_TRUE(log.contains("libfp-no-such-web-library")) << "the log should say which library is missing";
}

// A failing game is retried after 1 s, then 2 s ..., and the games after it wait their turn.
TEST(CrossPromotionDownloads, AFailingGameIsRetriedAfterAGrowingPause) {
  PromoRig rig;
  rig.content("true,false", "3", 3);
  rig.server.misbehaveOn("/Ad2.png", promo::Misbehaviour::Cut, 2);
  rig.startPromoScene();
  std::vector<double> askedAt;  // scaled time of each request of Ad2.png
  ASSERT_TRUE(rig.runUntil([&] {
    while (int(askedAt.size()) < rig.server.requestCount("/Ad2.png"))
      askedAt.push_back(rig.world->engine().time().time);
    return !rig.cp()->chainRunning() && rig.cp()->Data.size() == 3;
  }));
  EXPECT_EQ(names(*rig.cp()), (std::vector<std::string>{"Ad1", "Ad2", "Ad3"}));
  ASSERT_EQ(askedAt.size(), 3u);
  EXPECT_GE(askedAt[1] - askedAt[0], 1.0 - 1e-3);
  EXPECT_GE(askedAt[2] - askedAt[1], 2.0 - 1e-3);
  EXPECT_EQ(CP_Manager::retryPause(1), 1.0);
  EXPECT_EQ(CP_Manager::retryPause(4), 8.0);
  EXPECT_EQ(CP_Manager::retryPause(9), 8.0);
}

// A game that never arrives stops the chain after a bounded number of tries; asking for the panel
// starts one new exchange that resumes at that game and fetches no loaded game again.
TEST(CrossPromotionDownloads, RetriesAreBoundedAndARepeatedExchangeLoadsNothingTwice) {
  PromoRig rig;
  rig.content("true,false", "3", 3);
  rig.server.misbehaveOn("/Ad2.png", promo::Misbehaviour::Cut);
  rig.startPromoScene();
  ASSERT_TRUE(rig.runUntil(
      [&] { return rig.cp()->started() && !rig.cp()->chainRunning() && rig.server.requestCount("/Ad2.png") > 0; },
      std::chrono::seconds(20)));
  EXPECT_EQ(rig.server.requestCount("/Ad2.png"), CP_Manager::kMaxAttempts);
  EXPECT_EQ(rig.server.requestCount("/Ad3.png"), 0) << "a later game jumped the queue";
  EXPECT_EQ(names(*rig.cp()), (std::vector<std::string>{"Ad1"}));

  rig.server.misbehaveOn("/Ad2.png", promo::Misbehaviour::None);
  int ran = 0;
  for (int i = 0; i < 3; ++i) rig.cp()->Show_CP_withAction([&] { ++ran; });  // incomplete: each runs at once
  EXPECT_EQ(ran, 3);
  EXPECT_TRUE(rig.cp()->exchangeRunning());
  ASSERT_TRUE(rig.settle());
  EXPECT_EQ(rig.server.requestCount("/CPCalling.txt"), 2) << "one repeated exchange, not three";
  EXPECT_EQ(rig.server.requestCount("/Ad1.png"), 1) << "a loaded game was fetched again";
  EXPECT_EQ(names(*rig.cp()), (std::vector<std::string>{"Ad1", "Ad2", "Ad3"}));
  EXPECT_EQ(rig.cp()->CP_Parent->childCount(), 3u);
  EXPECT_TRUE(rig.cp()->CheckCP_Loaded());
}

class CrossPromotionPanel : public ::testing::Test {
 protected:
  void start(const char* switchText) {
    rig.content(switchText, "2", 2);
    rig.startPromoScene();
    ASSERT_TRUE(rig.settle());
    ASSERT_TRUE(rig.cp()->CheckCP_Loaded());
  }
  fp::SceneObject* panel() { return rig.cp()->CP_Panel.get(); }
  fp::SceneObject* skip() { return rig.cp()->Skip_it.get(); }
  PromoRig rig;
  RecordingAds ads;
};

TEST_F(CrossPromotionPanel, ShowsThenOffersTheSkipOneSecondLaterAndSkippingRunsTheActionOnce) {
  start("true,true");
  int ran = 0;
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_TRUE(panel()->activeSelf());
  EXPECT_FALSE(skip()->activeSelf());
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"Hide_BannerAd2", "Hide_BannerAd1"}));
  const double shownAt = rig.world->engine().time().time;
  rig.runUntil([&] { return skip()->activeSelf(); });
  EXPECT_NEAR(rig.world->engine().time().time - shownAt, 1.0, 1.5 / 60);
  EXPECT_EQ(ran, 0) << "the action waits for the skip";

  ads.calls.clear();
  rig.world->frames(1);
  auto* button = skip()->getComponent<fp::Button>();
  ASSERT_NE(button, nullptr);
  button->click();  // through the scene data's binding to Skip_CP
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_FALSE(skip()->activeSelf());
  EXPECT_EQ(ads.calls, (std::vector<std::string>{"Show_BannerAd1", "Show_BannerAd2"}));
  rig.cp()->Skip_CP();
  EXPECT_EQ(ran, 1) << "a pending action runs once";
}

TEST_F(CrossPromotionPanel, LeavesTheBannersAloneWhenTheSwitchSaysSo) {
  start("true,false");
  int ran = 0;
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_TRUE(panel()->activeSelf());
  rig.cp()->Skip_CP();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(ads.calls.empty());
  // Skipped within its first second, the next showing still starts without the skip button.
  rig.world->seconds(1.5);
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_FALSE(skip()->activeSelf());
}

TEST_F(CrossPromotionPanel, OfflineThePanelStaysHiddenAndTheActionRunsAtOnce) {
  start("true,true");
  fp::Device::setReachabilityOverride(false);
  int ran = 0;
  rig.cp()->Show_CP_withAction([&] { ++ran; });
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(panel()->activeSelf());
  EXPECT_TRUE(ads.calls.empty());
}

TEST_F(CrossPromotionPanel, ATapOpensTheLinkOnlyWhenItIsAWebOrStoreAddress) {
  start("true,false");
  fp::SceneObject* container = rig.cp()->CP_Parent.get();
  auto* item = container->child(0)->getComponent<game::LoadCp>();
  ASSERT_NE(item, nullptr);
  rig.cp()->Show_CP_withAction([] {});
  rig.world->frames(1);
  fp::LogCapture log;
  container->child(0)->getComponent<fp::Button>()->click();
  EXPECT_TRUE(log.contains("link is https://games.test/ad1\n")) << "the link keeps its line break";
  EXPECT_EQ(fp::Device::openedUrls(), (std::vector<std::string>{"https://games.test/ad1"}));

  for (const char* hostile : {"javascript:alert(1)\n", "file:///etc/passwd", "https://a\nb", "intent://x"}) {
    fp::Device::clearOpenedUrls();
    log.clear();
    item->link = hostile;
    item->OpenLink();
    EXPECT_TRUE(fp::Device::openedUrls().empty()) << hostile;
    EXPECT_TRUE(log.contains("refused")) << hostile;
  }
}

// The level flow asks for the panel on every second level end; the reload waits for the skip.
TEST(CrossPromotionAlternation, EverySecondLevelEndShowsThePanelBeforeTheReload) {
  PromoRig rig;
  rig.content("true,false", "1", 1);
  rig.startGamePlay();
  ASSERT_TRUE(rig.settle());
  ASSERT_TRUE(rig.cp()->CheckCP_Loaded());
  fp::SceneManager& scenes = rig.world->engine().scenes();
  auto endLevel = [&] {
    rig.world->manager()->LevelDecision(true);
    rig.world->frames(1);
    rig.world->manager()->Give_Germs(false);  // no diamonds: the reload is asked for at once
    rig.world->frames(2);
  };
  for (int round = 0; round < 2; ++round) {
    const int loads = scenes.loadCount();
    endLevel();
    EXPECT_EQ(scenes.loadCount(), loads + 1) << "round " << round << ": the first end reloads directly";
    EXPECT_FALSE(rig.cp()->CP_Panel->activeSelf());

    const int before = scenes.loadCount();
    endLevel();
    EXPECT_TRUE(rig.cp()->CP_Panel->activeSelf()) << "round " << round;
    rig.world->seconds(2);
    EXPECT_EQ(scenes.loadCount(), before) << "the reload waits for the skip";
    rig.cp()->Skip_CP();
    rig.world->frames(2);
    EXPECT_EQ(scenes.loadCount(), before + 1);
    EXPECT_FALSE(rig.cp()->CP_Panel->activeSelf());
    rig.world->frames(2);
  }
}

}  // namespace
}  // namespace fp::test
