/*
 * Checks the hint from both ends: paying for it through the manager, and how its line is trimmed
 * and pulsed. The manager tests call Give_Hint and LevelDecision on a small rule level, then read
 * the saved Hint count and Already_Hint flag along with the visible line. That flag outlives a
 * lost level's replay and is cleared by a win, so the order of calls matters. The trim and pulse
 * tests build a bare line with a HintLine on it and run frames.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/HintLine.h"
#include "game/level_play/Level.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Text.h"
#include "support/GameWorld.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;
using fp::test::RuleLevel;

// Fetches the level anew on each call, so it still reads the current one after a replay has
// reloaded the scene.
bool hintShown(GameWorld& w) { return w.level()->Hint->activeSelf(); }

TEST(HintTest, AskingSpendsOneHintAndShowsTheLineOnce) {
  RuleLevel w("walkers");
  EXPECT_EQ(w.manager()->Counter->text, "2");
  EXPECT_FALSE(hintShown(w));
  w.manager()->Give_Hint(false);
  EXPECT_TRUE(hintShown(w));
  EXPECT_EQ(w.settings().getInt("Hint"), 1);
  EXPECT_EQ(w.settings().getInt("Already_Hint"), 1);
  EXPECT_EQ(w.manager()->Counter->text, "1");
  // Already_Hint is now 1, so this second request is free and the count stays at 1.
  w.manager()->Give_Hint(false);
  EXPECT_EQ(w.settings().getInt("Hint"), 1);
}

TEST(HintTest, APaidHintShowsAgainAfterALossAndOnTheNewestLevelUntilItIsWon) {
  RuleLevel w("walkers");
  w.manager()->Give_Hint(false);
  w.manager()->LevelDecision(false);
  w.seconds(1.2);  // replayed
  EXPECT_TRUE(game::GameManager::Instance->isRetry);
  EXPECT_TRUE(hintShown(w));
  EXPECT_EQ(w.settings().getInt("Hint"), 1);
  // During the replay a tap takes the free branch too.
  w.manager()->Give_Hint(false);
  EXPECT_EQ(w.settings().getInt("Hint"), 1);
  w.manager()->LevelDecision(true);
  EXPECT_EQ(w.settings().getInt("Already_Hint"), 0);
  EXPECT_FALSE(game::GameManager::Instance->isRetry);
}

TEST(HintTest, AnOlderLevelShowsAPaidHintOnlyAfterALoss) {
  // Level 2 lies below the newest unlocked one, so the saved flag alone must not show the line;
  // the loss has to come first.
  RuleLevel w("walkers", RuleLevel::Setup().on(2).saved("Unlock_Levels", 5).saved("Already_Hint", 1));
  EXPECT_FALSE(hintShown(w));
  w.manager()->LevelDecision(false);
  w.seconds(1.2);
  EXPECT_TRUE(hintShown(w));
}

TEST(HintTest, WithNoHintsLeftTheButtonOffersTheAdvertisement) {
  RuleLevel w("walkers", RuleLevel::Setup().saved("Update", 1).saved("Hint", 0));
  EXPECT_TRUE(w.manager()->Hint_Ad->activeSelf());
  EXPECT_FALSE(w.manager()->Hint_Count->activeSelf());
  w.manager()->Give_Hint(false);  // no advertising yet: nothing happens
  EXPECT_FALSE(hintShown(w));
  EXPECT_EQ(w.settings().getInt("Hint"), 0);
}

// reso holds points cut from the start, points cut from the end and the screen height the entry
// applies to. With 20 points, {2, 1, 2400} keeps 20 - 2 - 1 = 17 and begins at x = 2.
struct TrimCase {
  fp::Vec3 reso;
  size_t kept;
  float firstX;
};

class HintTrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(HintTrimTest, ALineIsTrimmedForTheScreenHeightItMatches) {
  GameWorld::Options tall;
  tall.screen = "1080x2400";
  GameWorld w(tall);
  auto* line = w.engine().createObject("hint line");
  line->setActive(false);
  auto* lr = line->addComponent<fp::LineRenderer>();
  for (int i = 0; i < 20; ++i) lr->positions.push_back({float(i), 0, 0});
  auto* h = line->addComponent<game::HintLine>();
  // The 1920 entry comes first and must be passed over on this 2400-high screen.
  h->Reso = {{5, 5, 1920}, GetParam().reso};
  line->setActive(true);
  w.frames(1);
  ASSERT_EQ(size_t(lr->positionCount()), GetParam().kept);
  EXPECT_EQ(lr->getPosition(0).x, GetParam().firstX);
}

// A fractional 1.5 takes two whole points, leaving 18; the 1280 entry matches nothing, so all 20
// stay.
INSTANTIATE_TEST_SUITE_P(Reso, HintTrimTest,
                         ::testing::Values(TrimCase{{2, 1, 2400}, 17, 2}, TrimCase{{0, 0, 2400}, 20, 0},
                                           TrimCase{{1.5f, 0, 2400}, 18, 2}, TrimCase{{3, 3, 1280}, 20, 0}));

}  // namespace

namespace {

TEST(HintPulseTest, TheHintLineSwellsAndReturnsToItsAuthoredWidth) {
  GameWorld w;
  auto* line = w.engine().createObject("hint line");
  auto* lr = line->addComponent<fp::LineRenderer>();
  lr->startWidth = lr->endWidth = 0.1f;
  lr->positions = {{0, 0, 0}, {1, 0, 0}};
  line->addComponent<game::HintLine>();
  // Both start outside the expected range, so the first sample replaces them.
  float widest = 0, narrowest = 1;
  for (int i = 0; i < 80; ++i) {  // over a full period of 1.2 s
    w.frames(1);
    widest = std::max(widest, lr->startWidth);
    narrowest = std::min(narrowest, lr->startWidth);
  }
  // The peak is 1.35 times the authored 0.1; the tolerance allows for frames that fall just beside
  // it.
  EXPECT_NEAR(widest, 0.135f, 0.003f);
  EXPECT_NEAR(narrowest, 0.1f, 0.003f);
  EXPECT_FLOAT_EQ(lr->startWidth, lr->endWidth);
}

}  // namespace
