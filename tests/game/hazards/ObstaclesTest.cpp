/*
 * Runs crates and pushers in the "obstacles" level to check how an Obstacles component holds and
 * drives a body. Its obstacle reference names the held body: unset at first on the crate, which
 * takes its own body when something with an obstacle tag and a body bumps into it, and already set
 * on the pusher. While a body is held its velocity is cancelled every frame, so it moves as long
 * as it is pushed and then stays put. When the held body is destroyed the reference reads as unset
 * and the component goes on living without it.
 */
#include <gtest/gtest.h>

#include "game/hazards/Obstacles.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Animator.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

TEST(ObstaclesTest, ACratePushedByAGuardHoldsItselfAndStopsWhenThePushingStops) {
  RuleLevel w("obstacles");
  auto* crate = w.find<game::Obstacles>("Held Crate");
  fp::Handle<game::Character> guard = w.drawer("Obstacles")->Character;
  ASSERT_TRUE(crate && guard);
  EXPECT_FALSE(crate->obstacle);
  const float startX = crate->transform().position().x;
  w.frames(12);  // the guard's route is handed over
  w.walk("Green", RuleLevel::pacing(-500, 4));
  ASSERT_TRUE(guard->isCharacter_Move);
  bool pushed = false;
  // Gathers over 120 frames whether the crate was held and the guard in "Push" during the same
  // frame; one such frame is enough.
  for (int i = 0; i < 120; ++i) {
    w.frames(1);
    auto* anim = guard->object().getComponent<fp::Animator>();
    pushed |= crate->obstacle && anim->currentState() == "Push";
  }
  EXPECT_TRUE(pushed) << "the guard plays Push while it pushes";
  ASSERT_EQ(crate->obstacle.get(), crate->object().getComponent<fp::Rigidbody2D>()) << "its own body is held";
  const float pushedTo = crate->transform().position().x;
  EXPECT_GT(pushedTo, startX + 0.5f) << "pushed along the guard's way";
  // A second of rest: a body keeping any speed would drift further than the 0.001 allowed below.
  w.seconds(1);
  EXPECT_NEAR(crate->transform().position().x, pushedTo, 1e-3f) << "no sliding on once the guard stopped";
  EXPECT_EQ(crate->obstacle->velocity(), fp::Vec2(0, 0));
}

TEST(ObstaclesTest, APusherDrivesItsBodyStraightAwayAndAZeroForceOnlyHolds) {
  RuleLevel w("obstacles");
  auto* pusher = w.find<game::Obstacles>("Pusher");
  fp::SceneObject* crate = w.find("Free Crate");
  ASSERT_TRUE(pusher && pusher->obstacle);
  const fp::Vec3 a = crate->transform().position();
  // A force of 120 on a mass of 2 accelerates by 60 units per second squared, which over a frame
  // of 1/60 s gives a speed of 1. As that is cancelled each frame it doesn't build up, and half a
  // second moves the crate 0.5.
  w.seconds(0.5);
  const fp::Vec3 b = crate->transform().position();
  // 120 units of force on a mass of 2, the velocity cancelled every frame: 1 unit per second.
  EXPECT_NEAR(b.x - a.x, 0.5f, 0.05f);
  EXPECT_NEAR(b.y, a.y, 1e-4f);
  // The hold stays in place without a push, so the crate should remain near b instead of coasting
  // on.
  pusher->pushForce = 0;
  w.seconds(0.5);
  EXPECT_NEAR(crate->transform().position().x, b.x, 0.02f);
}

TEST(ObstaclesTest, ADestroyedHeldBodyEndsThePerFrameWork) {
  RuleLevel w("obstacles");
  auto* pusher = w.find<game::Obstacles>("Pusher");
  // Tells whether the pusher itself outlives its body; checked before the plain pointer is used
  // again.
  fp::Handle<game::Obstacles> alive(pusher);
  w.engine().destroy(w.find("Free Crate"));
  w.frames(3);
  ASSERT_TRUE(alive);
  EXPECT_FALSE(pusher->obstacle) << "the reference counts as unset";
  // Compared after 30 more frames, to show that the pusher stays where it is once it has nothing
  // to drive.
  const fp::Vec3 at = pusher->transform().position();
  w.frames(30);
  EXPECT_EQ(pusher->transform().position(), at);
}

struct HoldCase {
  const char* name;
  const char* tag;
  bool withBody;
  bool holds;
};
// Found by the test library through the type's namespace, so a failing case is printed by name and
// not as raw bytes.
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }
class ObstacleHoldTest : public ::testing::TestWithParam<HoldCase> {};

// Something of a tag, with or without a body, is moved against the resting crate.
TEST_P(ObstacleHoldTest, OnlyAnObstacleWithABodyMakesTheCrateHoldItself) {
  const HoldCase& k = GetParam();
  RuleLevel w("obstacles");
  auto* crate = w.find<game::Obstacles>("Held Crate");
  fp::SceneObject* o = w.engine().createObject("Bumper");
  o->setTag(k.tag);
  const fp::Vec2 from = w.world({-100, -200}), to = w.world({-100, -300});
  o->transform().setPosition(fp::Vec3(from));
  fp::Rigidbody2D* rb = nullptr;
  if (k.withBody) {
    rb = o->addComponent<fp::Rigidbody2D>();
    rb->setGravityScale(0);
  }
  o->addComponent<fp::BoxCollider2D>()->setSize({0.3f, 0.3f});
  for (int i = 1; i <= 30; ++i) {
    // Thirty equal steps down 100 canvas units: step 15 is at y -250 and step 30 exactly at to.
    // Small steps keep the bumper from skipping over the contact.
    const fp::Vec2 p = from + (to - from) * (float(i) / 30);
    // A body is moved through physics; without one there is just the transform to set.
    if (rb)
      rb->movePosition(p);
    else
      o->transform().setPosition(fp::Vec3(p));
    w.frames(1);
  }
  EXPECT_EQ(bool(crate->obstacle), k.holds);
}

// The two obstacle tags make the crate hold itself if the bumper has a body. Taking away the body,
// or changing the tag while keeping the body, leaves the crate unheld, so both conditions are
// needed.
INSTANTIATE_TEST_SUITE_P(Tags, ObstacleHoldTest,
                         ::testing::Values(HoldCase{"ObstacleWithBody", "Obstacles", true, true},
                                           HoldCase{"RemoveObsWithBody", "RemoveObs", true, true},
                                           HoldCase{"ObstacleWithoutBody", "Obstacles", false, false},
                                           HoldCase{"PlayerWithBody", "Player", true, false},
                                           HoldCase{"VehicalWithBody", "Vehical", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
