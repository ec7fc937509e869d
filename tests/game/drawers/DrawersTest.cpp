// The alternative drawers, played through the real pointer path on small scenes: what a player
// sees each of them do differently from the walkers' own drawer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/drawers/DrawLine.h"
#include "game/drawers/DrawPath.h"
#include "game/drawers/LineDraw.h"
#include "game/drawers/PathCreator.h"
#include "game/level_play/Character.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "support/GameWorld.h"

namespace {

using fp::Vec2;
using fp::Vec3;

/// A headless game on one of the scenes in tests/data/drawers, and a finger in world units.
class DrawerScene : public ::testing::Test {
 protected:
  void load(const char* scene) {
    w.engine().resources().setContentRoot(FP_TEST_DATA "/drawers");
    ASSERT_TRUE(w.engine().scenes().loadNow(scene)) << scene;
    w.frames(2);
  }
  static Vec2 px(Vec2 world) { return fp::Camera::main()->worldToScreenPoint({world, 0}).xy(); }
  void down(Vec2 at) {
    fp::Input::injectPointerDown(px(at));
    w.frames(1);
    finger_ = at;
  }
  /// One move per frame, `step` world units apart, from where the finger is through each point.
  void through(const std::vector<Vec2>& points, float step = 0.1f) {
    for (Vec2 target : points) {
      const Vec2 from = finger_;
      const int n = std::max(1, int(Vec2::distance(from, target) / step + 0.5f));
      for (int i = 1; i <= n; ++i) {
        finger_ = from + (target - from) * (float(i) / float(n));
        fp::Input::injectPointerMove(px(finger_));
        w.frames(1);
      }
    }
  }
  void up() {
    fp::Input::injectPointerUp(px(finger_));
    w.frames(1);
  }
  void drag(Vec2 from, const std::vector<Vec2>& points, float step = 0.1f) {
    down(from);
    through(points, step);
    up();
  }
  template <class T>
  T* find() {
    return w.engine().findObjectOfType<T>();
  }
  static std::vector<Vec2> lineOf(const fp::LineRenderer* lr) { return lr ? lr->worldPoints() : std::vector<Vec2>{}; }

  fp::test::GameWorld w;
  Vec2 finger_;
};

// ---- DrawPath -------------------------------------------------------------------------------

class DrawPathTest : public DrawerScene {
 protected:
  void SetUp() override {
    load("DrawPath Field");
    d = find<game::DrawPath>();
    ASSERT_NE(d, nullptr);
    walker = d->Character.get();
    ASSERT_NE(walker, nullptr);
  }
  game::DrawPath* d = nullptr;
  game::Character* walker = nullptr;
};

TEST_F(DrawPathTest, TheWalkerGetsGroundPointsOnlyWhileTheLineGrowsOnBareEarthToo) {
  // Up the left side: over the ground (y < 1), then over bare earth where no collider is.
  drag({-2, -3.5f}, {{-2, 2.5f}});
  const auto line = lineOf(d->currentLineRenderer.get());
  ASSERT_FALSE(line.empty());
  EXPECT_GT(line.back().y, 2.3f) << "the line grows where nothing is under the pointer";
  const auto& pts = walker->points;
  ASSERT_GE(pts.size(), 10u);
  for (size_t i = 0; i < pts.size(); ++i)
    EXPECT_LE(pts[i].y, 1.0f + 1e-4f) << "point " << i << " was taken off the ground";
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_GT(Vec2::distance(pts[i - 1], pts[i]), 0.2f) << i;
  EXPECT_GT(pts.back().y, 0.7f) << "the ground's points up to its edge are kept";
}

TEST_F(DrawPathTest, AnObjectWithTheDrawersTagEndsTheDragAndTheWalkerIsNeverTold) {
  fp::SceneObject* indicator = d->Indicator.get();
  ASSERT_TRUE(indicator->activeSelf());
  down({0, -3.5f});
  through({{-1.6f, -2}, {-1.6f, 3}, {0, 3}});  // round the wall, onto the goal
  EXPECT_TRUE(d->stopHolding);
  EXPECT_FALSE(d->colliding()) << "the goal ends the drag and blocks nothing";
  EXPECT_EQ(d->firstpoint.get(), nullptr);
  const size_t kept = d->listPoint.size();
  through({{1, 3}});
  EXPECT_EQ(d->listPoint.size(), kept) << "drag events after the goal are ignored";
  up();
  EXPECT_FALSE(indicator->activeSelf()) << "the release hides the indicator";
  EXPECT_FALSE(walker->points.empty());
  EXPECT_EQ(walker->lastPoint, Vec2{}) << "the walker's path is never handed over";
  EXPECT_FALSE(walker->ReDraw);
}

TEST_F(DrawPathTest, GroundOnLayerSixIsFreeWhereEveryOtherColliderBlocks) {
  struct Case {
    int wallLayer;
    bool blocks;
  };
  for (Case c : {Case{0, true}, Case{6, false}, Case{3, true}}) {
    w.engine().findObject("Wall")->setLayer(c.wallLayer);
    drag({0, -3.5f}, {{0, 0.5f}});
    const auto line = lineOf(d->currentLineRenderer.get());
    ASSERT_FALSE(line.empty());
    bool crossed = false;
    for (Vec2 p : line) crossed |= p.y > -0.8f;
    EXPECT_EQ(crossed, !c.blocks) << "wall on layer " << c.wallLayer;
    EXPECT_EQ(d->colliding() || !d->clearView(), c.blocks) << "wall on layer " << c.wallLayer;
    w.engine().findObject("Wall")->setLayer(0);
    drag({2.3f, -3.5f}, {{2.3f, -3}});  // a clean drag clears the crossing for the next case
  }
}

TEST_F(DrawPathTest, TheWayBackLooksThroughGroundButNotThroughTheWall) {
  down({0, -3.5f});
  through({{0, 0.2f}});  // cut at the wall, out on the ground behind it
  EXPECT_FALSE(d->clearView()) << "the wall stands between the finger and the cut point";
  const size_t blocked = d->listPoint.size();
  through({{-0.5f, 0.2f}});
  EXPECT_EQ(d->listPoint.size(), blocked);
  through({{-1.5f, -0.6f}, {-1.5f, -1.6f}});  // past the wall's end, in view again
  EXPECT_TRUE(d->clearView());
  EXPECT_GT(d->listPoint.size(), blocked);
}

TEST_F(DrawPathTest, OffTheGroundNothingIsTestedSoABlockedLineWaitsForTheGround) {
  down({0, 0.4f});
  through({{0, 2.4f}});  // onto bare earth, through the rock that stands on it
  EXPECT_TRUE(d->colliding());
  const size_t blocked = d->listPoint.size();
  through({{1.5f, 2.4f}, {1.5f, 1.4f}});  // bare earth in plain view of the cut point
  EXPECT_TRUE(d->colliding()) << "no collider under the finger: the crossing is not looked at";
  EXPECT_EQ(d->listPoint.size(), blocked);
  through({{1.5f, 0.5f}});  // back on the ground, the way back is clear
  EXPECT_FALSE(d->colliding());
  EXPECT_GT(d->listPoint.size(), blocked);
  up();
}

TEST_F(DrawPathTest, ADragThatEndsBlockedStartsTheNextOneBlockedWithTheOldMarker) {
  drag({0, -3.5f}, {{0, 0.2f}});  // released behind the wall without a view back
  fp::SceneObject* marker = d->firstpoint.get();
  ASSERT_NE(marker, nullptr);
  const Vec2 cut = marker->transform().position().xy();
  EXPECT_LE(cut.y, -1.2f + 1e-4f) << "the last good point below the wall";

  down({0.5f, 0.4f});
  through({{0.5f, 0.8f}});
  EXPECT_EQ(d->firstpoint.get(), marker) << "the old marker is still in place";
  EXPECT_TRUE(d->listPoint.empty()) << "the new line cannot grow while the old crossing is blocked";
  // Where the old cut point is in view again, the crossing closes and the line grows.
  through({{1.6f, 0.4f}, {1.6f, -1.8f}, {1.6f, -2.4f}});
  EXPECT_TRUE(d->clearView());
  EXPECT_EQ(d->firstpoint.get(), nullptr);
  EXPECT_GE(d->listPoint.size(), 3u);
  up();
}

TEST_F(DrawPathTest, DrawsWhateverTheWalkerIsDoing) {
  // The walkers' own drawer ignores the finger once its walker walks or is home; this one does not.
  for (bool walking : {false, true}) {
    walker->isCharacter_Move = walking;
    walker->isReach = walking;
    drag({2, -3.5f}, {{2, -2}});
    EXPECT_GE(walker->points.size(), 4u) << "walking " << walking;
  }
  d->can_Draw = false;
  const auto before = walker->points;
  drag({-2, -3.5f}, {{-2, -2}});
  EXPECT_EQ(walker->points, before) << "can_Draw still rules";
}

// ---- DrawLine and LineDraw ------------------------------------------------------------------

class PolledTest : public DrawerScene {
 protected:
  void SetUp() override {
    load("Polled Field");
    dl = find<game::DrawLine>();
    ld = find<game::LineDraw>();
    ASSERT_TRUE(dl && ld);
    ball = dl->Player.get();
  }
  game::DrawLine* dl = nullptr;
  game::LineDraw* ld = nullptr;
  fp::SceneObject* ball = nullptr;
};

TEST_F(PolledTest, BothDrawAnywhereWithTheirOwnLineAndNeitherEndsOnAnObject) {
  struct Case {
    game::PolledLineDrawer* drawer;
    float width;
    int caps;
  };
  drag({-1.5f, -2}, {{0, -2}, {0, 2}, {1.5f, 2}, {1.5f, 0}, {1.5f, -2}});
  for (Case c : {Case{dl, 0.2f, 90}, Case{ld, 0.1f, 0}}) {
    fp::LineRenderer* lr = c.drawer->currentLineRenderer.get();
    ASSERT_NE(lr, nullptr);
    EXPECT_FLOAT_EQ(lr->startWidth, c.width);
    EXPECT_EQ(lr->numCapVertices, c.caps);
    EXPECT_FALSE(c.drawer->stopHolding) << "touching the wall never ends the drag";
    const auto line = lineOf(lr);
    for (Vec2 p : line) EXPECT_FALSE(fp::Physics2D::overlapPoint(p)) << p.x << ", " << p.y;
    // Across the wall and round its end, the line went on once the cut point was in view.
    EXPECT_LT(line.back().y, -1.5f);
    EXPECT_GT(line.back().x, 1.3f);
  }
}

TEST_F(PolledTest, APressOnAUiControlLeavesBothIdleUntilAPressElsewhere) {
  const Vec2 button = fp::Camera::main()->screenToWorldPoint({540, 1900, 0}).xy();
  drag(button, {{button.x, button.y - 2}});
  for (game::PolledLineDrawer* d :
       {static_cast<game::PolledLineDrawer*>(dl), static_cast<game::PolledLineDrawer*>(ld)}) {
    EXPECT_FALSE(d->allowDrawing);
    EXPECT_EQ(d->currentLineRenderer.get(), nullptr) << "no line for a press on a control";
  }
  EXPECT_TRUE(dl->points.empty());
  drag({-2, -3}, {{-2, -1}});
  for (game::PolledLineDrawer* d :
       {static_cast<game::PolledLineDrawer*>(dl), static_cast<game::PolledLineDrawer*>(ld)}) {
    EXPECT_TRUE(d->allowDrawing);
    EXPECT_GT(d->listPoint.size(), 5u);
  }
}

TEST_F(PolledTest, DrawLineWalksItsBodyAtAQuarterSecondPerUnitAfterAFirstTenthOfASecond) {
  const Vec2 start = ball->transform().position().xy();
  down({-2, -3.5f});
  through({{-2, -3.2f}}, 1.0f);  // the line's first point, never a walk point
  through({{-2, -3}}, 1.0f);     // the first walk point
  through({{-2, -1}}, 2.0f);     // one move two units on
  ASSERT_EQ(dl->points.size(), 2u);
  EXPECT_EQ(ball->transform().position().xy(), start) << "nothing moves before the release";
  up();
  // Frames until the body reaches each walk point (a physics move lands at the next step).
  auto framesUntil = [&](float y) {
    int n = 0;
    while (ball->transform().position().y < y - 1e-3f && n < 300) {
      w.frames(1);
      ++n;
    }
    return n;
  };
  const int toFirst = framesUntil(-3);
  const int toSecond = framesUntil(-1);
  EXPECT_NEAR(toFirst, 6, 1) << "the first segment takes 0.1 s, whatever its length";
  EXPECT_NEAR(toSecond, 30, 1) << "2 units at 0.25 s per unit (the walkers would take 40 frames)";
  w.seconds(0.2);  // the last step, to the end of the line
  EXPECT_EQ(dl->count, 0) << "at the end of the line the walk starts over next time";
}

TEST_F(PolledTest, DrawLineKeepsItsPointsAcrossPressesAndATapMovesNothingAtFirst) {
  const Vec3 start = ball->transform().position();
  down({-2, -2});
  up();
  w.seconds(0.5);
  EXPECT_EQ(ball->transform().position(), start) << "a tap with no points moves nothing";

  drag({-2, -2}, {{-2, -3}}, 0.25f);
  w.seconds(1);
  const auto first = dl->points;
  ASSERT_GE(first.size(), 3u);
  drag({1.5f, -3}, {{1.5f, -2}}, 0.25f);
  ASSERT_GT(dl->points.size(), first.size());
  EXPECT_LT(Vec2::distance(dl->listPoint.front(), {1.5f, -3}), 0.3f) << "the new line starts afresh";
  EXPECT_EQ(std::vector<Vec2>(dl->points.begin(), dl->points.begin() + long(first.size())), first)
      << "a new press clears the line, not the walk points";
  // The second walk goes back over the first drag's points before the new ones.
  bool revisited = false;
  for (int i = 0; i < 120; ++i) {
    w.frames(1);
    revisited |= Vec2::distance(ball->transform().position().xy(), first.front()) < 0.05f;
  }
  EXPECT_TRUE(revisited);
  EXPECT_NEAR(Vec2::distance(ball->transform().position().xy(), dl->listPoint.back()), 0, 1e-3f);
}

TEST_F(PolledTest, LineDrawRecordsNothingAndMovesNothing) {
  const Vec3 start = ball->transform().position();
  dl->setEnabled(false);
  drag({-2, -3}, {{-2, -1}});
  w.seconds(1);
  EXPECT_GT(ld->listPoint.size(), 5u);
  EXPECT_EQ(ball->transform().position(), start);
  EXPECT_FALSE(ld->completed);
}

// ---- PathCreator ----------------------------------------------------------------------------

class PathCreatorTest : public DrawerScene {
 protected:
  void SetUp() override {
    load("Square Field");
    pc = find<game::PathCreator>();
    ASSERT_NE(pc, nullptr);
  }
  [[nodiscard]] std::vector<fp::SceneObject*> waypoints() {
    std::vector<fp::SceneObject*> out;
    for (int i = 0;; ++i) {
      fp::SceneObject* o = w.engine().findObject("Waypoint " + std::to_string(i));
      if (!o) return out;
      out.push_back(o);
    }
  }
  game::PathCreator* pc = nullptr;
};

TEST_F(PathCreatorTest, ADragFromTheSquareLeavesAPathAndOneWaypointPerRecordedHit) {
  EXPECT_EQ(game::PathCreator::instance.get(), pc);
  EXPECT_NE(pc->walker.get(), nullptr);
  down({0, -3});
  EXPECT_TRUE(pc->candraw);
  through({{0, 1}}, 0.2f);  // off the square onto the ground behind it
  ASSERT_FALSE(pc->points.empty());
  EXPECT_FLOAT_EQ(pc->points.front().z, 0) << "the square's plane";
  EXPECT_FLOAT_EQ(pc->points.back().z, 2) << "the ground's plane";
  for (size_t i = 1; i < pc->points.size(); ++i)
    EXPECT_GT(Vec3::distance(pc->points[i - 1], pc->points[i]), 0.5f) << "closer hits keep only the first";
  const auto recorded = pc->points;
  up();
  EXPECT_TRUE(pc->Ready);
  EXPECT_FALSE(pc->candraw);
  ASSERT_NE(w.engine().findObject("SquarePath"), nullptr);
  const auto wps = waypoints();
  ASSERT_EQ(wps.size(), recorded.size());
  for (size_t i = 0; i < wps.size(); ++i) {
    EXPECT_EQ(wps[i]->transform().position(), recorded[i]) << i;
    EXPECT_EQ(wps[i]->parent(), nullptr) << "waypoints are not children of the path";
  }
}

TEST_F(PathCreatorTest, OnlyAPressOnTheSquareStartsRecordingAndOnlyHitsAreKept) {
  struct Case {
    const char* what;
    Vec2 press;
    bool records;
  };
  for (Case c : {Case{"ground", {1, 2}, false}, Case{"nothing", {-2, 2}, false}, Case{"square", {0, -3}, true}}) {
    down(c.press);
    through({{c.press.x, c.press.y + 1.5f}}, 0.2f);
    EXPECT_EQ(pc->candraw, c.records) << c.what;
    EXPECT_EQ(!pc->points.empty(), c.records) << c.what;
    up();
  }
  // Dragged off every collider, nothing more is recorded.
  down({0, -3});
  through({{-2, -3}, {-2, 3}}, 0.2f);
  for (const Vec3& p : pc->points) EXPECT_GT(p.x, -0.6f);
  up();
}

TEST_F(PathCreatorTest, ASecondCreatorRemovesItselfAndPathCreatedIgnoresTheFinger) {
  fp::SceneObject* other = w.engine().createObject("Second Creator");
  other->addComponent<game::PathCreator>();
  w.frames(1);
  EXPECT_EQ(game::PathCreator::instance.get(), pc);
  EXPECT_EQ(w.engine().findObject("Second Creator"), nullptr);

  pc->PathCreated = true;
  drag({0, -3}, {{0, 1}}, 0.2f);
  EXPECT_TRUE(pc->points.empty());
  EXPECT_FALSE(pc->Ready);
  EXPECT_EQ(w.engine().findObject("SquarePath"), nullptr);
}

}  // namespace
