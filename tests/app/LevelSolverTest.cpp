#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/LevelSolver.h"
#include "app/LevelValidator.h"

namespace {

const char* const kScreens[] = {"1080x1920", "1080x2400", "1536x2048"};

std::string fixture(const std::string& name) { return FP_TEST_DATA "/levels/solver/" + name + ".json"; }

app::SolverModel model(const std::string& name) {
  std::string error;
  app::SolverModel m = app::loadSolverModel(1, fixture(name), &error);
  EXPECT_EQ(error, "") << name;
  return m;
}

// Where a path crosses the line y = `y` (the x of the first crossing), or NaN.
float crossingX(const std::vector<fp::Vec2>& path, float y) {
  for (size_t i = 1; i < path.size(); ++i) {
    const fp::Vec2 a = path[i - 1], b = path[i];
    if ((a.y - y) * (b.y - y) <= 0 && a.y != b.y) return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
  }
  return std::nanf("");
}

TEST(LevelSolverTest, TheModelReadsWalkersHousesHazardsAndScreensThroughTheEngine) {
  app::SolverModel m = model("closed");
  ASSERT_EQ(m.walkers.size(), 1u);
  EXPECT_NEAR(m.walkers[0].start.x, -420, 1);
  EXPECT_NEAR(m.walkers[0].house.centre.x, -420, 1);
  EXPECT_EQ(m.walls.size(), 2u);
  ASSERT_EQ(m.movers.size(), 1u);
  EXPECT_EQ(m.movers[0].route.size(), 4u);  // where the thief stands, then its three route points
  ASSERT_EQ(m.gates.size(), 1u);
  ASSERT_EQ(m.screens.size(), 3u);
  // 3 world units a second: 576, 720 and 467 level units on the three screens (the phones fit the
  // board by its width at a pixel per unit; the tablet by its height, at 1711 / 1300 pixels per unit).
  EXPECT_NEAR(m.screens[0].speed, 576, 1);
  EXPECT_NEAR(m.screens[1].speed, 720, 1);
  EXPECT_NEAR(m.screens[2].speed, 3 * 204.8f / (1711.0f / 1300), 1);
  EXPECT_GT(m.screens[1].radius, m.screens[0].radius);  // the walker is drawn larger on the tall screen
  app::SolverModel road = model("detour");
  ASSERT_EQ(road.roads.size(), 1u);
  EXPECT_NEAR(road.roads[0].y, -200, 1);
  EXPECT_FALSE(road.roads[0].loop);
}

// The straight way meets the car on every screen and the road spans the level: the solver must find a
// path long enough for the car to pass first, and the game must win with it.
TEST(LevelSolverTest, FindsTheDetourThatTimingNeeds) {
  for (const char* screen : kScreens)
    EXPECT_EQ(app::playPaths(1, {{{0, -560}, {0, 480}}}, screen, fixture("detour")).failedOn, "Vehical") << screen;
  app::SolverResult r = app::solveLevel(model("detour"), app::SolverLimits{}, fixture("detour"));
  ASSERT_TRUE(r.solved) << r.problem;
  ASSERT_EQ(r.paths.size(), 1u);
  EXPECT_GT(r.lengths[0], 1040 + 300) << "the straight way is 1040 long";
  EXPECT_GT(r.nodes, 0);
  EXPECT_EQ(r.plansRejected, 0) << "the model's plan should win at once";
}

TEST(LevelSolverTest, SaysThereIsNoSolutionWithinItsLimitAndStops) {
  app::SolverLimits limits;
  limits.seconds = 5;
  app::SolverResult r = app::solveLevel(model("closed"), limits, fixture("closed"));
  EXPECT_FALSE(r.solved);
  EXPECT_EQ(r.problem, "no solution within the limit");
  EXPECT_LT(r.seconds, limits.seconds + 1);
  EXPECT_GT(r.nodes, 1000) << "the search should have looked at many delays before giving up";
  EXPECT_EQ(r.plansTried, 0);

  limits.nodes = 2000;  // a node limit ends it too
  app::SolverResult small = app::searchPlan(model("closed"), limits);
  EXPECT_FALSE(small.solved);
  EXPECT_LE(small.nodes, 2001);
}

// The rocks leave a gap that the line passes but a walker's body does not: the solver goes round by the
// opening at the right edge, and the game wins; the way through the gap loses to the rocks.
TEST(LevelSolverTest, KeepsAWalkerOutOfAGapNarrowerThanItself) {
  EXPECT_EQ(app::playPaths(1, {{{0, -560}, {0, 480}}}, "1080x1920", fixture("gap")).failedOn, "Obstacles");
  app::SolverResult r = app::solveLevel(model("gap"), app::SolverLimits{}, fixture("gap"));
  ASSERT_TRUE(r.solved) << r.problem;
  EXPECT_GT(crossingX(r.paths[0], 0), 400) << "crossed the wall row away from the right-hand opening";
}

// The difficulty figure reads the search: a level with nothing that moves leaves timing free, a level
// that needs a detour for a car counts the length spent waiting, and a walker that must pass between two
// thieves has a narrow window.
TEST(LevelSolverTest, TheDifficultyFigureReadsTimingDetourAndWindow) {
  struct Case {
    const char* level;
    float minTiming, maxTiming;  // canvas units walked beyond the shortest static way
    float minSlack, maxSlack;    // seconds
  };
  const Case cases[] = {{"gap", 0, 1, 2, 2}, {"detour", 200, 2000, 2, 2}, {"window", 50, 2000, 0.05f, 1.0f}};
  float plainScore = 0, detourScore = 0;
  for (const Case& c : cases) {
    app::SolverResult r = app::solveLevel(model(c.level), app::SolverLimits{}, fixture(c.level));
    std::string tried;
    for (auto& p : r.lastPaths)
      for (auto q : p) tried.append(" ").append(std::to_string(int(q.x))).append(",").append(std::to_string(int(q.y)));
    ASSERT_TRUE(r.solved) << c.level << ": " << r.problem << tried;
    const app::SolverDifficulty& d = r.difficulty;
    EXPECT_EQ(d.nodes, r.nodes) << c.level;
    EXPECT_GE(d.timingLength, c.minTiming) << c.level;
    EXPECT_LE(d.timingLength, c.maxTiming) << c.level;
    EXPECT_GE(d.slackSeconds, c.minSlack) << c.level;
    EXPECT_LE(d.slackSeconds, c.maxSlack) << c.level;
    EXPECT_GE(d.detour, 1.0f) << c.level;
    if (std::string(c.level) == "gap") plainScore = d.score;
    if (std::string(c.level) == "detour") detourScore = d.score;
    if (std::string(c.level) == "window") {
      EXPECT_GT(d.score, plainScore + 0.5f) << "a narrow window should read harder than a walk round a wall";
      EXPECT_GT(d.score, detourScore + 0.5f) << "a narrow window should read harder than waiting for one car";
    }
  }
}

// The whole pack, found without the stored solutions and won in the game on all three screens (the
// pack takes a few seconds, so it runs by default). The stored solutions the checks play are the solver's
// own: after a level changes, `solve-levels --write tests/data/levels/solutions.json` stores them again.
TEST(LevelSolverTest, SolvesEveryShippedLevelAndStoresItsOwnSolutions) {
  std::string error;
  auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  ASSERT_GE(solutions.size(), 30u) << error;
  for (const auto& s : solutions) {
    app::SolverModel m = app::loadSolverModel(s.level, {}, &error);
    ASSERT_EQ(error, "") << "level " << s.level;
    app::SolverResult r = app::solveLevel(m, app::SolverLimits{});
    EXPECT_TRUE(r.solved) << "level " << s.level << ": " << r.problem;
    ASSERT_EQ(r.paths.size(), s.walkers.size()) << "level " << s.level;
    for (size_t w = 0; w < r.paths.size(); ++w) {
      std::vector<fp::Vec2> found;
      for (auto p : r.paths[w]) found.push_back({std::round(p.x), std::round(p.y)});
      EXPECT_EQ(found, s.walkers[w]) << "level " << s.level << " walker " << w
                                     << ": the stored solution is not the solver's; run solve-levels --write";
    }
  }
}

}  // namespace
