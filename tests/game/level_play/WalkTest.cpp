#include <gtest/gtest.h>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;
using fp::test::RuleLevel;

// The rule levels: "walkers" has one green walker at (-350, -560) below its house at (-350, 560)
// (and two route walkers that wait for it); "pair" green at (-300, -560) and pink at (300, -560),
// each below its house; "thief" pink at (-300, -560) and green at (350, -560), and a thief that
// steps into pink's straight way up at (-300, -100) and stands there.
using fp::Vec2;

// Frame times at which the walker's segment index moved on, and when it decided.
struct WalkTrace {
  std::vector<double> counts;
  double decided = -1;
  double reported = -1;
};

TEST(WalkTest, SegmentsTakeATenthThenDistanceOverThreeThenATenthToTheEnd) {
  RuleLevel w("walkers");
  w.frames(12);  // the route walkers have reported: the green walker's report starts the walk
  game::Character* c = w.drawer("Green")->Character.get();
  const Vec2 start = c->transform().position().xy();
  const Vec2 p0 = start + Vec2{0, 0.3f}, p1 = p0 + Vec2{0, 1.5f}, p2 = p1 + Vec2{0.9f, 0};
  c->points = {p0, p1, p2};
  const double t0 = w.engine().time().time;
  c->DrawDone(p2 + Vec2{0, 0.2f}, true);  // the last to report: the walk starts now
  WalkTrace trace;
  int lastCount = 0;
  const int loadsBefore = w.engine().scenes().loadCount();
  for (int i = 0; i < 200 && trace.reported < 0; ++i) {
    w.frames(1);
    const double t = w.engine().time().time - t0;
    if (c->count != lastCount && c->count > lastCount) trace.counts.push_back(t);
    lastCount = c->count;
    if (trace.decided < 0 && c->take_decision) trace.decided = t;
    if (w.manager()->currentLevel && w.level()->playerCount() == 1) trace.reported = t;
  }
  const double f = GameWorld::kFrame + 1e-6;
  ASSERT_EQ(trace.counts.size(), 3u);
  EXPECT_NEAR(trace.counts[0], 0.1, f);
  EXPECT_NEAR(trace.counts[1], 0.1 + 1.5 / 3, f);
  EXPECT_NEAR(trace.counts[2], 0.1 + 1.5 / 3 + 0.9 / 3, f);
  EXPECT_NEAR(trace.decided, trace.counts[2] + 0.1 + 0.08, 2 * f);
  EXPECT_NEAR(trace.reported, trace.decided + 0.1, 2 * f);
  EXPECT_FALSE(c->isReach);  // this path never reached the house
  w.seconds(1.1);
  EXPECT_EQ(w.engine().scenes().loadCount(), loadsBefore + 1);  // lost: replayed
}

TEST(WalkTest, AWalkerWhosePathEndsOnItsHouseReachesItAndWins) {
  RuleLevel w("walkers");
  w.frames(12);
  game::Character* c = w.drawer("Green")->Character.get();
  w.drag({{-350, -560}, {-350, 560}});
  EXPECT_TRUE(c->isCharacter_Move);
  w.seconds(3);
  EXPECT_TRUE(c->isReach);
  EXPECT_TRUE(c->take_decision);
  EXPECT_TRUE(w.manager()->levelComplete());
}

TEST(WalkTest, AWalkerMovingLeftOrRightFacesItsWayAndKeepsItGoingStraightUp) {
  RuleLevel w("walkers");
  w.frames(12);
  game::Character* c = w.drawer("Green")->Character.get();
  const Vec2 s = c->transform().position().xy();
  c->points = {s + Vec2{0, 0.1f}, s + Vec2{0.6f, 0.1f}, s + Vec2{0.6f, 0.9f}};
  c->DrawDone(c->points.back(), false);
  w.seconds(0.4);  // on the rightward segment
  EXPECT_LT(c->transform().localScale().x, 0);
  w.seconds(0.35);  // on the upward segment: unchanged
  EXPECT_LT(c->transform().localScale().x, 0);
}

TEST(WalkTest, TwoPlayerWalkersThatTouchBothFail) {
  RuleLevel w("pair");
  fp::Handle<game::Character> g = w.drawer("Green")->Character;
  fp::Handle<game::Character> p = w.drawer("Pink")->Character;
  w.drag({{-300, -560}, {-300, -440}, {0, -440}});
  w.drag({{300, -560}, {300, -440}, {0, -440}});
  // They meet in the middle about 0.8 s into the walk; the replay comes a second after that.
  w.seconds(1.2);
  ASSERT_TRUE(g && p);
  EXPECT_TRUE(g->isLevel_Fail);
  EXPECT_TRUE(p->isLevel_Fail);
  EXPECT_FALSE(w.manager()->levelComplete());
}

TEST(WalkTest, AThiefStopsOnAPlayerWalkerAndThePlayerWalkerFails) {
  RuleLevel w("thief");
  w.frames(12);
  fp::Handle<game::Character> thief = w.drawer("Thief")->Character;
  fp::Handle<game::Character> pink = w.drawer("Pink")->Character;
  ASSERT_TRUE(thief);
  EXPECT_FALSE(thief->points.empty());  // its route was handed over 0.1 s after the start
  w.drag({{-300, -560}, {-300, -100}, {250, -100}});
  w.drag({{350, -560}, {350, 560}});
  bool failed = false;
  for (int i = 0; i < 240 && pink && !failed; ++i) {
    w.frames(1);
    failed = pink && pink->isLevel_Fail;
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(pink->failedOn(), "Thief");
  ASSERT_TRUE(thief);
  EXPECT_TRUE(thief->canCollide);
}

TEST(WalkTest, AWalkerStartsOnlyWhenEveryWalkerHasAPathIncludingTheThief) {
  RuleLevel w("thief");
  w.frames(12);
  w.drag({{350, -560}, {350, 560}});
  EXPECT_EQ(w.level()->playerCount(), 2);  // the thief reported its own route
  EXPECT_FALSE(w.drawer("Green")->Character->isCharacter_Move);
  w.drag({{-300, -560}, {-450, -100}, {-300, 560}});
  EXPECT_TRUE(w.drawer("Green")->Character->isCharacter_Move);
  EXPECT_TRUE(w.drawer("Thief")->Character->isCharacter_Move);
}

}  // namespace

namespace {

TEST(WalkDecisionTest, AWalkerReportsItsDecisionOnce) {
  RuleLevel w("pair");
  game::Character* g = w.drawer("Green")->Character.get();
  // A fail that lands between the end of the path and the delayed decision decides again.
  g->MakeDecision();
  g->MakeDecision();
  w.seconds(0.2);
  EXPECT_EQ(w.level()->playerCount(), 1);  // one report: the level still waits for pink
  EXPECT_FALSE(w.manager()->levelComplete());
}

}  // namespace

namespace {

TEST(WalkDecisionTest, AThiefStandingInTheStraightWayUpFailsTheWalker) {
  RuleLevel w("thief");
  w.frames(12);
  fp::Handle<game::Character> pink = w.drawer("Pink")->Character;
  w.drag({{350, -560}, {350, 560}});
  w.drag({{-300, -560}, {-300, 560}});
  bool failed = false;
  for (int i = 0; i < 180 && pink && !failed; ++i) {
    w.frames(1);
    failed = pink->isLevel_Fail;
  }
  ASSERT_TRUE(failed);
  EXPECT_EQ(pink->failedOn(), "Thief");
}

}  // namespace
