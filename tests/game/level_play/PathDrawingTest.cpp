#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"
#include "support/RuleLevel.h"

namespace {

using fp::Vec2;
using fp::test::RuleLevel;

// The rule levels: "walkers" has one green walker at (-350, -560) below its house at (-350, 560);
// "wall" a yellow walker at (0, -560) with a wall 560 wide across the middle; "pair" green at
// (-300, -560) and pink at (300, -560), each below its own house.
TEST(PathDrawingTest, DrawingToTheOwnHouseEndsTheDragAndKeepsPointsApart) {
  RuleLevel w("walkers");
  game::PathCreater* d = w.drawer("Green");
  ASSERT_NE(d, nullptr);
  w.drag({{-350, -560}, {-350, 560}}, 14, false);
  EXPECT_TRUE(d->stopHolding);
  const auto& pts = d->Character->points;
  ASSERT_GE(pts.size(), 5u);
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(Vec2::distance(pts[i - 1], pts[i]), 0.2f) << i;
  // The point inside the house was cut from the line: it ends below the house's collider.
  auto* house = w.level()->Houses[0].get();
  EXPECT_FALSE(house->overlapPoint(d->listPoint.back()));
  EXPECT_LT(d->listPoint.back().y, house->transform().position().y);
  const size_t kept = d->listPoint.size();
  fp::Input::injectPointerMove(w.toScreen({-250, 440}));
  w.frames(1);
  EXPECT_EQ(d->listPoint.size(), kept);  // further drags are ignored
}

TEST(PathDrawingTest, TheSameScreenPointTwiceAddsOnePoint) {
  RuleLevel w("walkers");
  game::PathCreater* d = w.drawer("Green");
  fp::Input::injectPointerDown(w.toScreen({-350, -560}));
  w.frames(1);
  for (Vec2 p : {Vec2{-350, -520}, Vec2{-350, -520}, Vec2{-350, -480}, Vec2{-350, -480}}) {
    fp::Input::injectPointerMove(w.toScreen(p));
    w.frames(1);
  }
  // The engine reports a drag only when the pointer moved, so repeat a point through a detour.
  fp::Input::injectPointerMove(w.toScreen({-350, -520}));
  w.frames(1);
  EXPECT_EQ(d->listPoint.size(), 2u);
}

TEST(PathDrawingTest, ATapWithoutADragHandsNothingOver) {
  RuleLevel w("walkers");
  game::PathCreater* d = w.drawer("Green");
  fp::Input::injectPointerDown(w.toScreen({-350, -560}));
  w.frames(1);
  fp::Input::injectPointerUp(w.toScreen({-350, -560}));
  w.frames(1);
  EXPECT_FALSE(d->Character->ReDraw);
  EXPECT_FALSE(d->Character->isCharacter_Move);
}

TEST(PathDrawingTest, TheLineIsCutAtAWallAndResumesOnlyWithAClearViewBack) {
  RuleLevel w("wall");
  game::PathCreater* d = w.drawer("Yellow");
  w.drag({{0, -560}, {0, -150}, {0, 150}}, 14, false);
  EXPECT_TRUE(d->colliding() || !d->clearView());
  const size_t blocked = d->listPoint.size();
  // On the far side the straight way back crosses the wall: nothing is drawn.
  for (Vec2 p : {Vec2{0, 200}, Vec2{-150, 200}, Vec2{-300, 200}}) {
    fp::Input::injectPointerMove(w.toScreen(p));
    w.frames(1);
  }
  EXPECT_FALSE(d->clearView());
  EXPECT_EQ(d->listPoint.size(), blocked);
  // Round the end of the wall, where the entry point is in view again, the line goes on.
  for (Vec2 p : {Vec2{-420, 150}, Vec2{-420, 0}, Vec2{-420, -100}, Vec2{-420, -160}}) {
    fp::Input::injectPointerMove(w.toScreen(p));
    w.frames(1);
  }
  EXPECT_TRUE(d->clearView());
  EXPECT_GT(d->listPoint.size(), blocked);
  // No line segment crosses the wall.
  auto* lr = d->currentLineRenderer.get();
  ASSERT_NE(lr, nullptr);
  for (int i = 0; i < lr->positionCount(); ++i) {
    fp::Vec3 p = lr->getPosition(i);
    EXPECT_FALSE(fp::Physics2D::overlapPoint({p.x, p.y})) << "line point " << i << " lies in the wall";
  }
}

TEST(PathDrawingTest, AnotherWalkersHouseNeitherBlocksNorEndsThePath) {
  RuleLevel w("pair");
  game::PathCreater* green = w.drawer("Green");
  w.drag({{-300, -560}, {-300, 0}, {300, 0}, {300, 560}, {200, 440}}, 14, false);
  EXPECT_FALSE(green->stopHolding);
  EXPECT_FALSE(green->colliding());
  auto& houses = w.level()->Houses;
  EXPECT_TRUE(houses[0]->enabled());
  EXPECT_FALSE(houses[1]->enabled());
  fp::Input::injectPointerUp(w.toScreen({200, 440}));
  w.frames(1);
  // With one walker still to draw, the houses stay as they are until the walk starts.
  EXPECT_FALSE(houses[1]->enabled());
}

TEST(PathDrawingTest, RedrawingBeforeTheWalkStartsAgainWithoutCountingTwice) {
  RuleLevel w("pair");
  game::PathCreater* green = w.drawer("Green");
  w.drag({{-300, -560}, {-300, -40}});
  EXPECT_EQ(w.level()->playerCount(), 1);
  const size_t firstPath = green->Character->points.size();
  EXPECT_GT(firstPath, 3u);
  fp::Input::injectPointerDown(w.toScreen({-300, -560}));
  w.frames(1);
  EXPECT_TRUE(green->Character->points.empty());
  fp::SceneObject* holder = green->parent.get();
  EXPECT_EQ(holder->childCount(), 1u);  // the old line went at the end of the frame
  for (Vec2 p : {Vec2{-300, -520}, Vec2{-300, -440}, Vec2{-300, -340}}) {
    fp::Input::injectPointerMove(w.toScreen(p));
    w.frames(1);
  }
  fp::Input::injectPointerUp(w.toScreen({-300, -340}));
  w.frames(1);
  EXPECT_EQ(w.level()->playerCount(), 1);
  EXPECT_FALSE(green->Character->isCharacter_Move);
}

TEST(PathDrawingTest, DrawingHidesTheHintAndEndsHintRequests) {
  // A hint paid on the newest level shows when it starts (as the start's own check does here):
  // the press must hide a line that is showing.
  RuleLevel w("walkers");
  w.settings().setInt("Hint", 2);
  w.settings().setInt("Already_Hint", 1);
  w.settings().setInt("Unlock_Levels", 0);
  w.manager()->Give_Hint(true);
  ASSERT_TRUE(w.level()->Hint->activeSelf()) << "the fixture relies on the hint showing first";
  fp::Input::injectPointerDown(w.toScreen({-350, -560}));
  w.frames(1);
  EXPECT_FALSE(w.level()->Hint->activeSelf());
  EXPECT_TRUE(w.manager()->HintUse);
  w.manager()->Give_Hint(false);
  EXPECT_EQ(w.settings().getInt("Hint"), 2) << "a later hint request is ignored";
  EXPECT_FALSE(w.level()->Hint->activeSelf());
}

}  // namespace

namespace {

// Fault: the drawer read the pointer back from the input module, so on a frame with a move and a
// release it took the release position for the move's.
TEST(PathDrawingTest, AMoveAndAReleaseInOneFrameDrawTheMovesPoint) {
  RuleLevel w("walkers");
  game::PathCreater* d = w.drawer("Green");
  ASSERT_NE(d, nullptr);
  fp::Input::injectPointerDown(w.toScreen({-350, -560}));
  w.frames(1);
  fp::Input::injectPointerMove(w.toScreen({-350, -480}));
  w.frames(1);
  fp::Input::injectPointerMove(w.toScreen({-350, -400}));
  fp::Input::injectPointerUp(w.toScreen({-150, -300}));
  w.frames(1);
  ASSERT_FALSE(d->listPoint.empty());
  const Vec2 expected = w.world({-350, -400});
  EXPECT_NEAR(d->listPoint.back().x, expected.x, 0.05f);
  EXPECT_NEAR(d->listPoint.back().y, expected.y, 0.05f);
}

}  // namespace

namespace {

struct ThinCase {
  const char* what;
  fp::Vec2 last;  // NaN x: the walker has no point yet
  fp::Vec2 q;
  bool kept;
};

// The thinning rule pinned at its edges: 0.4f - 0.2f is exactly 0.2f, so the cases sit on the line.
TEST(PathThinningTest, APointIsKeptOnlyMoreThanAFifthAwayAndNeverAtTheOrigin) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ThinCase cases[] = {
      {"exactly 0.2 away", {0.2f, 0}, {0.4f, 0}, false},
      {"just over 0.2 away", {0.2f, 0}, {std::nextafter(0.4f, 1.0f), 0}, true},
      {"just under 0.2 away", {0.2f, 0}, {std::nextafter(0.4f, 0.0f), 0}, false},
      {"the first point", {nan, 0}, {0.3f, -1}, true},
      {"the origin as the first point", {nan, 0}, {0, 0}, false},
      {"the origin far from the last point", {3, 3}, {0, 0}, false},
  };
  for (const ThinCase& c : cases) {
    const float d = std::isnan(c.last.x) ? std::numeric_limits<float>::infinity() : Vec2::distance(c.last, c.q);
    EXPECT_EQ(game::PathCreater::keepsPoint(d, c.q), c.kept) << c.what;
  }
}

}  // namespace
