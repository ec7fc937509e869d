#include <fstream>

#include <gtest/gtest.h>

#include <utility>

#include "app/LevelValidator.h"
#include "game/hazards/DiamondCollect.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/ui/Text.h"
#include "support/RuleLevel.h"

namespace {

// Every shipped level is won by its solution and by its intended way (the hint line), and lost (then
// replayed a second later) by a wrong path, on the three screen shapes the levels are laid out for.
class LevelValidationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LevelValidationTest, EveryLevelIsWonByItsSolutionAndLostByAWrongPath) {
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  ASSERT_GE(solutions.size(), 30u) << error;
  for (const auto& s : solutions) {
    for (bool wrong : {false, true}) {
      app::LevelRun r = app::playLevel(s, GetParam(), wrong, int(solutions.size()));
      EXPECT_EQ(r.problem, "") << "level " << s.level << " on " << GetParam() << (wrong ? " (wrong path)" : "");
    }
    // The hint line shows the intended way: a player who follows it wins too.
    if (s.intended != s.walkers) {
      EXPECT_EQ(app::playIntended(s, GetParam()).problem, "") << "level " << s.level << " on " << GetParam()
                                                              << " (intended way)";
    }
    for (size_t i = 0; i < s.losses.size(); ++i) {
      app::LevelRun r = app::playLoss(s, i, GetParam(), int(solutions.size()));
      EXPECT_EQ(r.problem, "") << "level " << s.level << " on " << GetParam() << " (losing to the "
                               << s.losses[i].hazard << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelValidationTest, ::testing::Values("1080x1920", "1080x2400", "1536x2048"));

// The validator checks every level's reward text against its own copy of the formula: the game's
// text and the copy must both read the table, so a change to either is caught.
TEST(LevelValidationTest, TheRewardRangeOfTheGameAndOfTheValidatorMatchTheTable) {
  const std::pair<int, const char*> table[] = {{0, "5 - 20"},   {4, "5 - 20"},   {5, "10 - 40"}, {9, "10 - 40"},
                                               {19, "20 - 80"}, {20, "20 - 100"}, {37, "20 - 100"}};
  for (auto [diamonds, range] : table) {
    EXPECT_EQ(app::expectedRewardRange(diamonds), range) << diamonds << " diamonds, the validator";
    fp::test::RuleLevel w("walkers");
    auto* collect = w.level()->object().getComponentInChildren<game::DiamondCollect>(true);
    ASSERT_NE(collect, nullptr);
    collect->val(diamonds);
    w.manager()->LevelDecision(true);
    EXPECT_EQ(w.manager()->Reward_Germs->text, range) << diamonds << " diamonds, the game";
  }
}

// A level template holding a road, a barrier, an obstacle or a guard's drawer is a hazard level.
bool hasHazard(int level) {
  std::ifstream in(FP_SOURCE_DIR "/resources/Prefebs/Levels/" + std::to_string(level) + ".json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  for (const char* type : {"\"Road\"", "\"Barrier\"", "\"Obstacles\""})
    if (text.find("\"type\": " + std::string(type)) != std::string::npos) return true;
  return text.find("\"Obstacles Drawer\"") != std::string::npos;
}

TEST(LevelValidationTest, EveryHazardLevelHasALosingPlayThatMeetsAKnownHazard) {
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  int hazardLevels = 0;
  for (const auto& s : solutions) {
    if (!hasHazard(s.level)) continue;
    ++hazardLevels;
    EXPECT_FALSE(s.losses.empty()) << "level " << s.level;
    for (const auto& l : s.losses)
      EXPECT_FALSE(app::hazardTags(l.hazard).empty()) << "level " << s.level << ": " << l.hazard;
  }
  EXPECT_GE(hazardLevels, 18);
}

// A losing play counts only when its own hazard failed the walker: a vehicle loss relabelled as a
// barrier loss is reported, naming what the walker did touch.
TEST(LevelValidationTest, ALossToAnotherHazardThanTheOneNamedIsReported) {
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  for (auto s : solutions)
    for (size_t i = 0; i < s.losses.size(); ++i) {
      if (s.losses[i].hazard != "vehicle") continue;
      s.losses[i].hazard = "barrier";
      app::LevelRun r = app::playLoss(s, i, "1080x1920", int(solutions.size()));
      EXPECT_TRUE(r.lost);
      EXPECT_EQ(r.failedOn, "Vehical");
      EXPECT_EQ(r.problem, "lost, but not to the barrier (a walker touched 'Vehical')") << "level " << s.level;
      return;
    }
  FAIL() << "no level loses to a vehicle";
}

TEST(LevelValidationTest, ALoopingRoadThatCanRunDryIsNamed) {
  {
    fp::test::RuleLevel dry("traffic");  // its "Loop Road": 2 vehicles, 1 s end to end, 0.4 s apart
    EXPECT_EQ(app::roadProblem(*dry.level()),
              "road 'Loop Road' loops with 2 vehicles but needs more than Anim_Duration / Delay + 1 = 3.500000");
  }
  fp::test::RuleLevel enough("blocked");  // 4 vehicles, 1.4 s, 0.5 s: 3.8 needed
  EXPECT_EQ(app::roadProblem(*enough.level()), "");
}

}  // namespace
