// What each screen variant changes in a level, on the small test level: the walkers' scale and
// which hint line a shown hint uses.
#include <gtest/gtest.h>

#include <string>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "support/RuleLevel.h"

namespace {

struct LookCase {
  const char* screen;
  float playerScale;  // a drawn walker; route walkers are 0.9 everywhere
  bool tabletHint;    // the hint shows on IOS_Hint rather than Hint
};

class ScreenLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(ScreenLookTest, WalkerScaleAndHintLineFollowTheScreen) {
  const LookCase c = GetParam();
  fp::test::RuleLevel w("walkers", c.screen);
  game::Character* green = w.drawer("Green")->Character.get();
  game::Character* thief = w.drawer("Thief")->Character.get();
  ASSERT_TRUE(green && thief);
  EXPECT_FLOAT_EQ(green->object().transform().localScale().x, c.playerScale) << c.screen;
  EXPECT_FLOAT_EQ(thief->object().transform().localScale().x, 0.9f) << c.screen;

  w.settings().setInt("Already_Hint", 1);
  w.settings().setInt("Unlock_Levels", 0);
  w.manager()->Give_Hint(true);
  EXPECT_EQ(w.level()->IOS_Hint->activeSelf(), c.tabletHint) << c.screen;
  EXPECT_EQ(w.level()->Hint->activeSelf(), !c.tabletHint) << c.screen;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLookTest,
                         ::testing::Values(LookCase{"1080x1920", 0.65f, false}, LookCase{"1080x2400", 0.75f, false},
                                           LookCase{"1536x2048", 0.65f, true}, LookCase{"720x1280", 0.65f, false}));

}  // namespace
