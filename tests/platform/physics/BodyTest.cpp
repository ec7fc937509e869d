#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsComponents.h"

namespace fptest {
namespace {

using BT = fp::Rigidbody2D::BodyType;

TEST_F(PhysicsTest, MovePositionReachesTheTargetAtTheNextStepAndStops) {
  auto* w = object("walker", {0, 0});
  auto* b = body(w, BT::Dynamic);
  circle(w, 0.25f);
  b->movePosition({0.05f, 0.02f});
  engine.runFrames(1, 1.0f / 60);
  EXPECT_NEAR(b->position().x, 0.05f, 1e-5f);
  EXPECT_NEAR(w->transform().position().y, 0.02f, 1e-5f);
  engine.runFrames(5, 1.0f / 60);
  EXPECT_NEAR(b->position().x, 0.05f, 1e-5f) << "the move lasts one step";
  EXPECT_EQ(b->velocity(), fp::Vec2(0, 0));
}

TEST_F(PhysicsTest, NonPlayerWalkerMovedIntoAnObstacleStopsAtItsFace) {
  auto* w = object("walker", {-3, 0});
  auto* b = body(w, BT::Dynamic);
  circle(w, 0.25f);
  auto* r = recorder(w);
  auto* rock = object("rock", {0, 0});
  rock->setTag("Obstacles");
  box(rock, {1, 1});
  float furthest = -3;
  for (int frame = 1; frame <= 120; ++frame) {
    b->movePosition({-3 + 6 * frame / 120.0f, 0});
    engine.runFrame(1.0f / 60);
    furthest = std::max(furthest, b->position().x);
  }
  ASSERT_EQ(r->seen, (std::vector<std::string>{"begin rock"}));
  EXPECT_LT(furthest, -0.7f);  // face at -0.5, radius 0.25
  EXPECT_GT(furthest, -0.8f);
}

TEST_F(PhysicsTest, SwitchingToStaticStopsTheBody) {
  auto* w = object("walker", {0, 0});
  auto* b = body(w, BT::Dynamic, 1);
  circle(w, 0.25f);
  b->setVelocity({3, 0});
  engine.runFrames(10, 1.0f / 60);
  b->setBodyType(BT::Static);
  fp::Vec3 at = w->transform().position();
  b->movePosition({5, 5});
  engine.runFrames(30, 1.0f / 60);
  EXPECT_EQ(w->transform().position(), at);
  EXPECT_EQ(b->velocity(), fp::Vec2(0, 0));
}

TEST_F(PhysicsTest, CodeMovingTheObjectTeleportsTheBody) {
  auto* w = object("walker", {0, 0});
  auto* b = body(w, BT::Kinematic);
  circle(w, 0.25f);
  engine.runFrames(1, 1.0f / 60);
  w->transform().setPosition({4, 2, 0});
  w->transform().setRotation(90);
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(b->position(), fp::Vec2(4, 2));
  EXPECT_NEAR(b->rotation(), 90, 1e-3f);
  EXPECT_EQ(fp::Physics2D::overlapPoint({4, 2})->object().name(), "walker");
}

TEST_F(PhysicsTest, ForcesVelocitiesAndGravityMoveAPushedObstacle) {
  auto* o = object("crate", {0, 0});
  auto* b = body(o, BT::Dynamic, 0);
  box(o, {1, 1});
  b->addForceAtPosition({60, 0}, {0, 0.5f});  // above the centre: pushes right and turns clockwise
  engine.runFrames(1, 1.0f / 60);
  EXPECT_GT(b->velocity().x, 0.5f);
  EXPECT_LT(b->angularVelocity(), 0);
  engine.runFrames(10, 1.0f / 60);
  EXPECT_LT(o->transform().rotation(), 0);

  b->setVelocity({0, 0});
  b->setAngularVelocity(90);
  float before = o->transform().rotation();
  engine.runFrames(60, 1.0f / 60);
  EXPECT_NEAR(o->transform().rotation() - before, 90, 3);

  b->setAngularVelocity(0);
  b->setGravityScale(1);
  float y = o->transform().position().y;
  engine.runFrames(30, 1.0f / 60);
  EXPECT_LT(o->transform().position().y, y - 0.5f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheObjectUpright) {
  auto* o = object("crate", {0, 0});
  auto* b = body(o, BT::Dynamic, 0);
  b->setFreezeRotation(true);
  box(o, {1, 1});
  b->addForceAtPosition({60, 0}, {0, 0.5f});
  engine.runFrames(10, 1.0f / 60);
  EXPECT_EQ(o->transform().rotation(), 0);
  EXPECT_GT(o->transform().position().x, 0);
}

TEST_F(PhysicsTest, MassIsTheOneAskedForWhateverTheArea) {
  auto* o = object("crate", {0, 0});
  auto* b = body(o, BT::Dynamic, 0);
  b->setMass(2);
  box(o, {4, 4});
  b->addForce({20, 0});
  engine.runFrames(1, 1.0f / 60);
  EXPECT_NEAR(b->velocity().x, 20 / 2.0f / 60, 1e-4f);
}

// Canvas objects: big local units under a small world scale.
TEST_F(PhysicsTest, ColliderSizeFollowsTheWorldScale) {
  auto* canvas = object("canvas", {0, 0});
  canvas->transform().setLocalScale({0.01f, 0.01f, 1});
  auto* button = object("button", {0, 0}, canvas);
  auto* c = box(button, {100, 100}, true);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.45f, 0}), c);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.55f, 0}), nullptr);
  canvas->transform().setLocalScale({0.02f, 0.01f, 1});
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.95f, 0}), c);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0, 0.55f}), nullptr);

  auto* dot = object("dot", {0, 3}, canvas);
  auto* round = circle(dot, 50);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.95f, 3}), round);  // the larger axis: radius 1
  EXPECT_EQ(fp::Physics2D::overlapPoint({1.05f, 3}), nullptr);
}

TEST_F(PhysicsTest, AttachedCollidersAndStaticCollidersAreTold) {
  auto* w = object("walker", {0, 0});
  auto* b = body(w, BT::Dynamic);
  auto* c1 = circle(w, 0.25f);
  auto* c2 = box(object("hat", {0, 1}, w), {0.2f, 0.2f});
  auto* lone = box(object("rock", {5, 0}), {1, 1});
  EXPECT_EQ(b->attachedColliders(), (std::vector<fp::Collider2D*>{c1, c2}));
  EXPECT_EQ(c1->attachedRigidbody(), b);
  EXPECT_EQ(lone->attachedRigidbody(), nullptr);
  b->setEnabled(false);
  EXPECT_EQ(c1->attachedRigidbody(), nullptr);
  EXPECT_TRUE(c1->inWorld()) << "without its body it stays as a static collider";
}

TEST(PhysicsRegistry, ComponentsLoadTheirFieldsByName) {
  fp::registerPhysicsComponents();
  auto& reg = fp::ComponentRegistry::get();
  const fp::ComponentType* rb = reg.find("Rigidbody2D");
  ASSERT_NE(rb, nullptr);
  for (const char* f : {"bodyType", "gravityScale", "mass", "linearDamping", "angularDamping", "freezeRotation"})
    EXPECT_NE(rb->field(f), nullptr) << f;
  const fp::ComponentType* bx = reg.find("BoxCollider2D");
  ASSERT_NE(bx, nullptr);
  for (const char* f : {"isTrigger", "offset", "size"}) EXPECT_NE(bx->field(f), nullptr) << f;
  const fp::ComponentType* ci = reg.find("CircleCollider2D");
  ASSERT_NE(ci, nullptr);
  EXPECT_NE(ci->field("radius"), nullptr);

  fp::LoadContext ctx;
  EXPECT_TRUE(rb->field("bodyType")->compile(nlohmann::json("Kinematic"), ctx).has_value());
  EXPECT_FALSE(rb->field("bodyType")->compile(nlohmann::json("Floating"), ctx).has_value());
}

}  // namespace
}  // namespace fptest
