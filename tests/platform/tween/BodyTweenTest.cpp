/*
 * Moves a kinematic body with a tween inside a running engine and checks what physics and the
 * completion callback report. Each test builds its own engine with a PhysicsSystem, attaches
 * components to named objects, starts the tween and then steps frames. In the first, a log on both
 * objects turns trigger callbacks into strings, so their order and number are compared at once.
 * The second destroys the walker midway and looks at the tween handle and the completion counter
 * instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"

namespace {

using BT = fp::Rigidbody2D::BodyType;

class TriggerLog : public fp::Component {
 public:
  std::vector<std::string> seen;
  void onTriggerEnter(fp::Collider2D& other) override { seen.push_back("enter " + other.object().name()); }
  void onTriggerExit(fp::Collider2D& other) override { seen.push_back("exit " + other.object().name()); }
};

template <class C>
C* attach(fp::SceneObject* o, std::unique_ptr<C> c) {
  // Taken before the move, which leaves c empty; the object owns the component from then on.
  C* raw = c.get();
  o->attach(std::move(c));
  return raw;
}

// A walker moved by a body tween crosses a house trigger: the move is a physics move, so the
// house sees the walker come and go, and the tween lands the body exactly on its end.
TEST(BodyTweenTest, TweenedBodyCrossesATriggerRaisingEnterAndExit) {
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  auto* walker = engine.createObject("walker");
  walker->transform().setPosition({-3, 0});
  auto rb = std::make_unique<fp::Rigidbody2D>();
  rb->setBodyType(BT::Kinematic);
  rb->setGravityScale(0);
  auto* body = attach(walker, std::move(rb));
  auto circle = std::make_unique<fp::CircleCollider2D>();
  circle->setRadius(0.25f);
  circle->setIsTrigger(true);
  attach(walker, std::move(circle));
  auto* house = engine.createObject("house");
  auto box = std::make_unique<fp::BoxCollider2D>();
  box->setSize({1, 1});
  box->setIsTrigger(true);
  attach(house, std::move(box));
  auto* houseLog = house->addComponent<TriggerLog>();
  auto* walkerLog = walker->addComponent<TriggerLog>();

  int done = 0;
  // Linear easing over 6 units in 1 s is about 0.1 unit per frame, small beside the 1-unit box, so
  // the walker cannot jump over the trigger between two frames.
  fp::Tweens::moveBody(*body, {3, 0}, 1.0f).setEase(fp::Ease::Linear).onComplete([&] { ++done; });
  bool sawInside = false;
  // 90 frames make 1.5 s, half a second beyond the tween, so a repeated completion would show in
  // done.
  for (int f = 0; f < 90; ++f) {
    engine.runFrame(1 / 60.0f);
    // Exactly one entry means enter has come and exit has not; the final log alone could not show
    // that they fell in different frames.
    sawInside = sawInside || houseLog->seen.size() == 1;
  }
  EXPECT_TRUE(sawInside);
  EXPECT_EQ(houseLog->seen, (std::vector<std::string>{"enter walker", "exit walker"}));
  EXPECT_EQ(walkerLog->seen, (std::vector<std::string>{"enter house", "exit house"}));
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(body->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(walker->transform().position().x, 3.0f, 1e-4f);
}

TEST(BodyTweenTest, DestroyedBodyStopsItsTweenQuietly) {
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  auto* walker = engine.createObject("walker");
  auto rb = std::make_unique<fp::Rigidbody2D>();
  rb->setBodyType(BT::Kinematic);
  auto* body = attach(walker, std::move(rb));
  int done = 0;
  fp::TweenRef r = fp::Tweens::moveBody(*body, {3, 0}, 0.5f).onComplete([&] { ++done; });
  engine.runFrames(5);
  // From here body may dangle, so the checks use only r and done.
  engine.destroy(walker);
  engine.runFrames(60);
  EXPECT_FALSE(r.isActive());
  EXPECT_EQ(done, 0);
}

}  // namespace
