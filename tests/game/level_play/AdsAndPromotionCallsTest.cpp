// Every call the level flow makes into the advertising and cross-promotion managers, seen through
// recording doubles registered as their instances, on a small test level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"
#include "support/RecordingAds.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;
using Calls = std::vector<std::string>;

class AdsAndPromotionCallsTest : public ::testing::Test {
 protected:
  // The doubles outlive the game, so the scene's own managers find them in place and step aside.
  fp::test::RecordingAds ads;
  fp::test::RecordingPromotion promo;
  std::unique_ptr<fp::test::RuleLevel> w;

  /// Level n is the test level "walkers"; `adsKey` is the saved "Ads" count before it starts.
  game::GamePlayManager& play(int n, int adsKey = 0) {
    w = std::make_unique<fp::test::RuleLevel>("walkers", fp::test::RuleLevel::Setup().on(n).saved("Ads", adsKey));
    EXPECT_NE(w->manager(), nullptr);
    return *w->manager();
  }
  /// Wins the level, takes the collected gems and lets the scene reload.
  void winAndLeave() {
    game::GamePlayManager* m = w->manager();
    m->LevelDecision(true);
    m->Give_Germs(false);
    w->frames(3);
  }
};

struct InterCase {
  int level;
  int adsBefore;
  int interstitials;
  int adsAfter;
};

class InterstitialTurnTest : public AdsAndPromotionCallsTest, public ::testing::WithParamInterface<InterCase> {};

// The "Ads" count gives the interstitial every third level start; from level 11 on every start has one.
TEST_P(InterstitialTurnTest, TheInterstitialComesWhenAdsReachesItsTurn) {
  const InterCase c = GetParam();
  play(c.level, c.adsBefore);
  EXPECT_EQ(ads.count("Show_Ad_Inter"), c.interstitials);
  EXPECT_EQ(w->settings().getInt("Ads"), c.adsAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, InterstitialTurnTest,
                         ::testing::Values(InterCase{1, 0, 0, 1}, InterCase{1, 1, 0, 2}, InterCase{1, 2, 1, 1},
                                           InterCase{10, 2, 1, 1}, InterCase{10, 1, 0, 2}, InterCase{11, 0, 1, 0},
                                           InterCase{11, 2, 1, 2}));

TEST_F(AdsAndPromotionCallsTest, WinningSwapsTheSmallBannerForTheMediumOneAndLeavingSwapsBack) {
  play(1);
  ads.calls.clear();
  w->manager()->LevelDecision(true);
  EXPECT_EQ(ads.calls, (Calls{"Hide_BannerAd1", "Show_BannerAd_Medium(Center)"}));
  ads.calls.clear();
  w->manager()->Give_Germs(false);
  w->frames(3);
  EXPECT_EQ(ads.calls, (Calls{"Show_BannerAd1", "Hide_BannerAd_Medium"}));
}

TEST_F(AdsAndPromotionCallsTest, AHintWithNoneLeftIsPaidOnlyByTheWatchedReward) {
  game::GamePlayManager& m = play(1);
  w->settings().setInt("Hint", 0);
  ads.calls.clear();
  m.Give_Hint(false);
  EXPECT_EQ(ads.calls, (Calls{"Show_Ad_Reward"}));
  EXPECT_EQ(w->settings().getInt("Hint"), 0) << "nothing before the advertisement is watched";
  ads.payReward();
  EXPECT_EQ(w->settings().getInt("Hint"), 1);
  EXPECT_EQ(m.Counter->text, "1");

  // With a hint in stock no advertisement is asked for.
  ads.calls.clear();
  m.HintUse = false;
  m.Give_Hint(false);
  EXPECT_TRUE(ads.calls.empty());
  EXPECT_EQ(w->settings().getInt("Hint"), 0);
}

TEST_F(AdsAndPromotionCallsTest, TheBonusIsPaidOnlyByTheWatchedRewardAndWithinItsRange) {
  game::GamePlayManager& m = play(1);
  m.LevelDecision(true);
  const int collected = m.Germs;
  ads.calls.clear();
  m.Give_Germs(true);
  EXPECT_EQ(ads.calls, (Calls{"Show_Ad_Reward"}));
  w->frames(30);
  EXPECT_EQ(m.Germs, collected) << "no bonus before the advertisement is watched";
  EXPECT_FALSE(m.levelEnd());
  ads.payReward();
  // The reward counts up one a frame to a draw g in [min, max), then adds it to what was collected
  // (the level then moves on after the coin flight, so the manager is read as the count ends).
  fp::Handle<game::GamePlayManager> h(&m);
  for (int f = 0; f < 200 && h && !h->levelEnd(); ++f) w->frames(1);
  ASSERT_TRUE(h && h->levelEnd());
  EXPECT_GE(h->Germs, collected + h->min_germs);
  EXPECT_LT(h->Germs, collected + h->max_germs);
}

// The cross-promotion panel comes at every second level end; the next level waits for it.
TEST_F(AdsAndPromotionCallsTest, CrossPromotionShowsOnEverySecondLevelEnd) {
  play(1);
  std::vector<size_t> shown;
  for (int end = 0; end < 4; ++end) {
    const int loadsBefore = w->engine().scenes().loadCount();
    winAndLeave();
    shown.push_back(promo.actions.size());
    if (!promo.actions.empty()) {
      EXPECT_EQ(w->engine().scenes().loadCount(), loadsBefore) << "the scene waits for the panel";
      promo.skip();
      w->frames(2);
    }
    EXPECT_EQ(w->engine().scenes().loadCount(), loadsBefore + 1);
    w->frames(2);
  }
  EXPECT_EQ(shown, (std::vector<size_t>{0, 1, 0, 1}));
}

}  // namespace
