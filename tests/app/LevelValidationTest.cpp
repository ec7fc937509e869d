#include <gtest/gtest.h>

#include "app/LevelValidator.h"

namespace {

// Every shipped level is won by its solution and lost (then replayed a second later) by a wrong
// path, on the three screen shapes the levels are laid out for.
class LevelValidationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelValidationTest, EveryLevelIsWonByItsSolutionAndLostByAWrongPath) {
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  ASSERT_GE(solutions.size(), 12u) << error;
  for (const auto& s : solutions) {
    for (bool wrong : {false, true}) {
      app::LevelRun r = app::playLevel(s, GetParam(), wrong, int(solutions.size()));
      EXPECT_EQ(r.problem, "") << "level " << s.level << " on " << GetParam() << (wrong ? " (wrong path)" : "");
    }
    for (size_t i = 0; i < s.losses.size(); ++i) {
      app::LevelRun r = app::playLoss(s, i, GetParam(), int(solutions.size()));
      EXPECT_EQ(r.problem, "") << "level " << s.level << " on " << GetParam() << " (losing to the " << s.losses[i].hazard << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelValidationTest, ::testing::Values("1080x1920", "1080x2400", "1536x2048"));

TEST(LevelValidationTest, TheRewardRangeTableMatchesTheDiamondCount) {
  EXPECT_EQ(app::expectedRewardRange(0), "5 - 20");
  EXPECT_EQ(app::expectedRewardRange(9), "10 - 40");
  EXPECT_EQ(app::expectedRewardRange(19), "20 - 80");
  EXPECT_EQ(app::expectedRewardRange(20), "20 - 100");
}

}  // namespace
