#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app_shell/LoadingCharacter.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/tween/Animator.h"
#include "platform/tween/TweenComponents.h"
#include "platform/tween/TweenSystem.h"

namespace {

class LoadingCharacterTest : public ::testing::Test {
 protected:
  LoadingCharacterTest() {
    fp::registerTweenComponents();
    engine.addSystem(std::make_unique<fp::TweenSystem>());
  }

  /// A figure with an animator that knows "Walk" and "Idle", walking the given way points.
  game::LoadingCharacter* figure(const std::vector<fp::Vec3>& way, float speed = 2) {
    fp::SceneObject* o = engine.createObject("Figure");
    o->setActive(false);
    auto* a = o->addComponent<fp::Animator>();
    a->states.resize(2);
    a->states[0].name = "Idle";
    a->states[1].name = "Walk";
    animator = a;
    auto* c = o->addComponent<game::LoadingCharacter>();
    c->t = speed;
    for (size_t i = 0; i < way.size(); ++i) {
      fp::SceneObject* p = engine.createObject("Point " + std::to_string(i));
      p->transform().setPosition(way[i]);
      c->points.emplace_back(p);
    }
    o->setActive(true);
    return c;
  }
  [[nodiscard]] static fp::Vec3 at(const game::LoadingCharacter* c) { return c->transform().position(); }
  [[nodiscard]] static float facing(const game::LoadingCharacter* c) { return c->transform().localScale().x; }
  void seconds(double s) { engine.runSeconds(s, 1.0f / 100); }

  fp::Engine engine;
  fp::Animator* animator = nullptr;
};

TEST_F(LoadingCharacterTest, ThreeWayPointsJumpToTheFirstThenWalkEachLegAtItsSpeedAndIdleAtTheEnd) {
  fp::LogCapture log;
  // Legs: 4 units to the right (2 s at 2 units a second), then 2 units to the left (1 s).
  game::LoadingCharacter* c = figure({{-2, 1, 0}, {2, 1, 0}, {0, 1, 0}});
  struct Arrival {
    double after;
    fp::Vec3 at;
    float facing;
  };
  // Each arrival at a way point: seconds since the one before, where, which way it faced.
  std::vector<Arrival> arrivals;
  double last = engine.time().time;
  for (int f = 0; f < 600 && c->count < 3; ++f) {
    const int before = c->count;
    engine.runFrame(1.0f / 100);
    if (c->count != before) {
      arrivals.push_back({engine.time().time - last, at(c), facing(c)});
      last = engine.time().time;
      if (c->count == 1) {
        EXPECT_EQ(animator->currentState(), "Walk");
      }
    }
  }
  ASSERT_EQ(arrivals.size(), 3u);
  EXPECT_NEAR(arrivals[0].after, 0.1, 0.025);  // the first point in 0.1 s
  EXPECT_EQ(arrivals[0].at, (fp::Vec3{-2, 1, 0}));
  EXPECT_EQ(arrivals[0].facing, 1);            // the first leg leaves the facing as it was
  EXPECT_NEAR(arrivals[1].after, 2.0, 0.025);  // 4 units at 2 a second
  EXPECT_EQ(arrivals[1].at, (fp::Vec3{2, 1, 0}));
  EXPECT_EQ(arrivals[1].facing, -1);  // walking right: mirrored
  EXPECT_NEAR(arrivals[2].after, 1.0, 0.025);
  EXPECT_EQ(arrivals[2].facing, 1);  // walking left: as drawn
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(log.count("Right"), 1);
  EXPECT_EQ(log.count("Left"), 1);
  seconds(1);
  EXPECT_EQ(at(c), (fp::Vec3{0, 1, 0}));  // it walks once and stays
}

TEST_F(LoadingCharacterTest, AVerticalLegKeepsTheFacingOfTheLegBefore) {
  game::LoadingCharacter* c = figure({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}});
  seconds(0.7);
  ASSERT_EQ(facing(c), -1);
  seconds(1.2);
  EXPECT_NEAR(at(c).y, 2, 1e-4);
  EXPECT_EQ(facing(c), -1);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(LoadingCharacterTest, WithoutWayPointsItStartsTheWalkAndStands) {
  game::LoadingCharacter* c = figure({});
  c->transform().setPosition({3, 4, 0});
  seconds(0.5);
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_EQ(at(c).x, 3);
  EXPECT_TRUE(std::isinf(c->CaluculateTime({0, 0}, {1, 1})));
}

}  // namespace
