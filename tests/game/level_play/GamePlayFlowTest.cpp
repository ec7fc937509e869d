/*
 * Follows a level from its start through a win, loss or replay to the next scene load, and checks
 * what is saved and shown on the way. Each test sets up saved values, ends the level through the
 * manager, runs frames or seconds, then compares the load count, the settings and the GameManager
 * values. Levels are played by numbers from 1, while LevelNo and Unlock_Levels count from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/hazards/DiamondCollect.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;
using fp::test::RuleLevel;

// The total since the engine started, so tests take it beforehand and compare the difference.
int loads(GameWorld& w) { return w.engine().scenes().loadCount(); }

TEST(GamePlayFlowTest, TheSceneShowsTheLevelNumberAndPlacesTheLevelCentredAcross) {
  RuleLevel w("walkers");
  w.install("pair", 3);  // level 3 alone is the level with a pink walker
  w.startLevel(3);
  game::GamePlayManager* m = w.manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Level_Text->text, "Level 3");
  ASSERT_NE(w.level(), nullptr);
  EXPECT_NE(w.drawer("Pink"), nullptr) << "the template of level 3 was placed";
  EXPECT_EQ(w.level()->_manager.get(), m);
  // Placed at the origin, then fitted below the top bar: centred across, moved only up or down.
  fp::Vec3 p = w.level()->transform().position();
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_LT(std::abs(p.y), 1.0f);
}

// Level 7 is index 6. With 6 unlocked it is the newest, so a win raises the count to 7, clears
// Already_Hint and moves on to index 7. Level 3 with 4 unlocked changes neither value and only
// moves on to index 3.
struct UnlockCase {
  int level;  // played, from 1
  int unlockBefore;
  int unlockAfter;
  int alreadyHintAfter;  // with "Already_Hint" = 1 before
  int nextLevelNo;       // LevelNo after taking the gems
};

class UnlockTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(UnlockTest, WinningUnlocksOnlyFromTheNewestLevelAndWrapsAfterTheLast) {
  UnlockCase c = GetParam();
  RuleLevel w("walkers",
              RuleLevel::Setup().on(c.level).saved("Unlock_Levels", c.unlockBefore).saved("Already_Hint", 1));
  const int before = loads(w);
  w.manager()->LevelDecision(true);
  EXPECT_EQ(w.settings().getInt("Unlock_Levels"), c.unlockAfter);
  EXPECT_EQ(w.settings().getInt("Already_Hint"), c.alreadyHintAfter);
  EXPECT_TRUE(w.manager()->LevelComplete->activeSelf());
  w.manager()->Give_Germs(false);  // no diamonds: nothing flies, the next level loads at once
  w.frames(3);
  EXPECT_EQ(loads(w), before + 1);
  EXPECT_EQ(game::GameManager::Instance->LevelNo, c.nextLevelNo);
}

INSTANTIATE_TEST_SUITE_P(Levels, UnlockTest,
                         ::testing::Values(UnlockCase{3, 4, 4, 1, 3},  // an older level: nothing unlocks
                                           UnlockCase{7, 6, 7, 0, 7},  // the newest: the next opens
                                           UnlockCase{RuleLevel::kLevels, RuleLevel::kLevels - 1,
                                                      RuleLevel::kLevels - 1, 0,
                                                      0},  // the last: stays, play goes on at 1
                                           UnlockCase{1, 0, 1, 0, 1}));

// The range goes up in steps with the diamonds: 4 still gives 5 - 20 while 5 gives 10 - 40. From
// 20 to 33 it no longer changes.
struct RewardCase {
  int diamonds;
  const char* range;
};

class RewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(RewardTest, TheBonusRangeFollowsTheDiamondsCollected) {
  RuleLevel w("walkers", RuleLevel::Setup().on(5));
  auto* counter = w.level()->object().getComponentInChildren<game::DiamondCollect>();
  ASSERT_NE(counter, nullptr);
  // The count must be in place before the win, because the texts are read right after
  // LevelDecision with no frame in between.
  counter->val(GetParam().diamonds);
  w.manager()->LevelDecision(true);
  EXPECT_EQ(w.manager()->Reward_Germs->text, GetParam().range);
  EXPECT_EQ(w.manager()->Collected_Germs->text, "+" + std::to_string(GetParam().diamonds));
  EXPECT_EQ(w.manager()->Germs, GetParam().diamonds);
}

INSTANTIATE_TEST_SUITE_P(Diamonds, RewardTest,
                         ::testing::Values(RewardCase{0, "5 - 20"}, RewardCase{4, "5 - 20"}, RewardCase{5, "10 - 40"},
                                           RewardCase{14, "15 - 60"}, RewardCase{17, "20 - 80"},
                                           RewardCase{20, "20 - 100"}, RewardCase{33, "20 - 100"}));

TEST(GamePlayFlowTest, ALossReplaysTheSameLevelOneSecondLater) {
  RuleLevel w("walkers", RuleLevel::Setup().on(2).saved("Already_Hint", 1));
  const int before = loads(w);
  w.manager()->LevelDecision(false);
  // The two waits bracket the delay: nothing has loaded at 0.95 s, and the reload has happened by
  // 1.05 s.
  w.seconds(0.95);
  EXPECT_EQ(loads(w), before);
  w.seconds(0.1);
  EXPECT_EQ(loads(w), before + 1);
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 1);
  EXPECT_TRUE(game::GameManager::Instance->isRetry);
}

TEST(GamePlayFlowTest, InterstitialPacingCountsOnlyOnTheFirstTenLevels) {
  RuleLevel w("walkers");
  // The constructor has already started a level, which may have moved the count, so it is set back
  // to 0 here.
  w.settings().setInt("Ads", 0);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    w.startLevel(2);
    seen.push_back(w.settings().getInt("Ads"));
  }
  // The third start finds 2 and leaves 1 instead of 3, so the count never rests at 0 again here.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2}));
  w.settings().setInt("Ads", 2);
  w.startLevel(11);
  EXPECT_EQ(w.settings().getInt("Ads"), 2);
}

TEST(GamePlayFlowTest, LevelEndReloadsAlternateTheCrossPromotionCounter) {
  RuleLevel w("walkers");
  std::vector<int> counter;
  for (int i = 0; i < 3; ++i) {
    // The manager is fetched anew each round because the reload replaces the scene, while CP_call
    // lives in the GameManager that survives it.
    w.manager()->LevelDecision(true);
    w.manager()->Give_Germs(false);
    w.frames(3);
    counter.push_back(game::GameManager::Instance->CP_call);
  }
  // Without a panel the reload at 1 goes on at once and the counter returns to 0.
  EXPECT_EQ(counter, (std::vector<int>{1, 0, 1}));
}

TEST(GamePlayFlowTest, ReplayingAWonLevelCreditsItsDiamondsAndReloadsTheSameLevel) {
  RuleLevel w("walkers", RuleLevel::Setup().on(5).saved("Unlock_Levels", 6));
  w.level()->object().getComponentInChildren<game::DiamondCollect>()->val(2);
  w.manager()->LevelDecision(true);
  // Taken after the win, so only the reload caused by Retry is counted.
  const int before = loads(w);
  w.manager()->Retry();
  // The diamonds are credited at once, before the delayed reload, which comes between 1.1 and 1.3
  // s.
  EXPECT_EQ(w.settings().getInt("CoinCounter"), 2);
  w.seconds(1.1);
  EXPECT_EQ(loads(w), before);
  w.seconds(0.2);
  EXPECT_EQ(loads(w), before + 1);
  EXPECT_EQ(game::GameManager::Instance->LevelNo, 4);
  // A replay after a win counts as a level end too, so the counter moves from 0 to 1.
  EXPECT_EQ(game::GameManager::Instance->CP_call, 1);
}

}  // namespace
