/*
 * Places bodies and colliders in a running engine, steps it in 1/60 s frames, and compares body
 * state, transforms and point queries with values worked out by hand. Setters and movePosition act
 * through the frames that follow, so most tests set something up, run frames and only then check.
 * The later tests build the same components from JSON text instead of code. They check that
 * omitted keys, set keys, bad values and written-out Defs all give the expected component or
 * error.
 */
#include <cmath>

#include "PhysicsTestSupport.h"
#include "platform/core/Prototype.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsComponents.h"

namespace fptest {
namespace {

using BT = fp::Rigidbody2D::BodyType;

TEST_F(PhysicsTest, MovePositionReachesTheTargetAtTheNextStepAndStops) {
  auto* w = object("walker", {0, 0});
  auto* b = body(w, BT::Dynamic);
  circle(w, 0.25f);
  // Covering 0.05 units in one 1/60 s step takes a speed of about 3 units per second. The later
  // check for zero velocity shows that this speed does not carry on after the step.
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
  // Tracks the maximum rather than the final position, so a brief push into the rock that is later
  // corrected would still fail the test.
  float furthest = -3;
  for (int frame = 1; frame <= 120; ++frame) {
    // The target advances 0.05 per frame and ends at x = 3, beyond the rock, so the walker keeps
    // being pushed against the face long after it is blocked. A move lasts one step, so it is
    // requested again before each frame.
    b->movePosition({-3 + 6 * frame / 120.0f, 0});
    engine.runFrame(1.0f / 60);
    furthest = std::max(furthest, b->position().x);
  }
  // A single begin and no end means that steady pushing neither breaks the contact nor reports it
  // again.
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
  // Read after the switch to static, because the ten frames before it moved the body. From here
  // neither the old velocity nor movePosition may change it, hence the exact comparison.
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
  // Runs one frame at the origin first, so the transform writes below have to move a body that has
  // already been stepped.
  engine.runFrames(1, 1.0f / 60);
  w->transform().setPosition({4, 2, 0});
  w->transform().setRotation(90);
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(b->position(), fp::Vec2(4, 2));
  // The angle gets a tolerance where the position is compared exactly, because Box2D works in
  // radians and 90 degrees does not survive the conversion exactly.
  EXPECT_NEAR(b->rotation(), 90, 1e-3f);
  EXPECT_EQ(fp::Physics2D::overlapPoint({4, 2})->object().name(), "walker");
}

TEST_F(PhysicsTest, ForcesVelocitiesAndGravityMoveAPushedObstacle) {
  auto* o = object("crate", {0, 0});
  auto* b = body(o, BT::Dynamic, 0);
  box(o, {1, 1});
  b->addForceAtPosition({60, 0}, {0, 0.5f});  // above the centre: pushes right and turns clockwise
  engine.runFrames(1, 1.0f / 60);
  // A force of 60 for 1/60 s is an impulse of 1, so the speed gained is about 1 divided by the
  // mass.
  EXPECT_GT(b->velocity().x, 0.5f);
  EXPECT_LT(b->angularVelocity(), 0);
  engine.runFrames(10, 1.0f / 60);
  EXPECT_LT(o->transform().rotation(), 0);

  b->setVelocity({0, 0});
  b->setAngularVelocity(90);
  // The earlier push left the crate turned, so the turn is measured as a difference: 90 degrees
  // per second over 60 frames is 90 degrees, with 3 allowed for solver and damping losses.
  float before = o->transform().rotation();
  engine.runFrames(60, 1.0f / 60);
  EXPECT_NEAR(o->transform().rotation() - before, 90, 3);

  b->setAngularVelocity(0);
  b->setGravityScale(1);
  float y = o->transform().position().y;
  // Falling from rest for half a second covers about g/8 units, so the 0.5 threshold holds for any
  // gravity clearly above 4.
  engine.runFrames(30, 1.0f / 60);
  EXPECT_LT(o->transform().position().y, y - 0.5f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsTheObjectUpright) {
  auto* o = object("crate", {0, 0});
  auto* b = body(o, BT::Dynamic, 0);
  // Set before the box is attached, so the freeze must still hold once the new shape changes the
  // body's mass data. The same off-centre push turns the crate in the previous test.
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
  // The mass is set before the 4x4 box exists, so adding 16 units of area must not replace it.
  // With mass 2, a force of 20 over 1/60 s gives 20 / 2 / 60, about 0.167.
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
  // 100 local units at scale 0.01 make a box 1 unit wide, so its edge lies at 0.5, between the two
  // points queried. No frame has run yet: the collider can be queried as soon as it is added.
  auto* c = box(button, {100, 100}, true);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.45f, 0}), c);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0.55f, 0}), nullptr);
  canvas->transform().setLocalScale({0.02f, 0.01f, 1});
  // The new parent scale reaches the collider during a frame. The half width becomes 1 while the
  // half height stays 0.5.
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
  // The hat has no body of its own, so its collider belongs to the walker's body above it in the
  // hierarchy.
  auto* c2 = box(object("hat", {0, 1}, w), {0.2f, 0.2f});
  auto* lone = box(object("rock", {5, 0}), {1, 1});
  EXPECT_EQ(b->attachedColliders(), (std::vector<fp::Collider2D*>{c1, c2}));
  EXPECT_EQ(c1->attachedRigidbody(), b);
  EXPECT_EQ(lone->attachedRigidbody(), nullptr);
  b->setEnabled(false);
  EXPECT_EQ(c1->attachedRigidbody(), nullptr);
  EXPECT_TRUE(c1->inWorld()) << "without its body it stays as a static collider";
}

// Bodies and colliders from a scene file: the loader fills their Defs, so what a file leaves out
// is the Def's default, and that default is what the physics world gets.
class PhysicsFromFile : public PhysicsTest {
 protected:
  PhysicsFromFile() { fp::registerPhysicsComponents(); }
  // Wraps a comma-separated list of JSON components in one object at (0, 3) and instantiates it.
  // Returns null when parsing yields no prototype; problems are added to errors, with
  // "bodies.json" as the file name in their text.
  fp::SceneObject* load(const std::string& components, std::vector<std::string>& errors) {
    auto proto = fp::Prototype::parseText(
        R"({"object": {"name": "Thing", "position": [0, 3], "components": [)" + components + "]}}", "bodies.json",
        engine.resources(), errors);
    return proto ? proto->instantiate(engine) : nullptr;
  }
};

TEST_F(PhysicsFromFile, KeysLeftOutAreTheDefsDefaultsAndTheWorldUsesThem) {
  std::vector<std::string> errors;
  fp::SceneObject* o = load(R"({"type": "Rigidbody2D", "mass": 2}, {"type": "CircleCollider2D", "offset": [1, 0]})", errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* rb = o->getComponent<fp::Rigidbody2D>();
  auto* c = o->getComponent<fp::CircleCollider2D>();
  ASSERT_TRUE(rb && c);
  fp::Rigidbody2DDef body;
  body.mass = 2;
  // Compares whole Defs, with only the written keys changed from a default one, so a wrong default
  // in any compared field shows up here.
  EXPECT_EQ(rb->def(), body);
  fp::CircleCollider2DDef circleDef;
  circleDef.offset = {1, 0};
  EXPECT_EQ(c->def(), circleDef);
  // The default radius 0.5 around the offset, in the world.
  EXPECT_EQ(fp::Physics2D::overlapPoint({1.45f, 3}), c);
  EXPECT_EQ(fp::Physics2D::overlapPoint({1.55f, 3}), nullptr);
  // Dynamic with gravity scale 1 by default: it falls.
  engine.runFrames(30, 1.0f / 60);
  EXPECT_LT(o->transform().position().y, 2.5f);
}

TEST_F(PhysicsFromFile, SetKeysReachTheBodyAndTheBoxsShape) {
  std::vector<std::string> errors;
  fp::SceneObject* o = load(R"({"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "freezeRotation": true},
                               {"type": "BoxCollider2D", "size": [4, 0.5], "isTrigger": true})",
                            errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  auto* rb = o->getComponent<fp::Rigidbody2D>();
  auto* bx = o->getComponent<fp::BoxCollider2D>();
  EXPECT_EQ(rb->bodyType(), BT::Kinematic);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_TRUE(bx->isTrigger());
  // The 4 x 0.5 box centred on (0, 3) spans x from -2 to 2 and y from 2.75 to 3.25. The three
  // points test just inside a corner, past the right edge and above the top.
  EXPECT_EQ(fp::Physics2D::overlapPoint({1.9f, 3.2f}), bx);
  EXPECT_EQ(fp::Physics2D::overlapPoint({2.1f, 3}), nullptr);
  EXPECT_EQ(fp::Physics2D::overlapPoint({0, 3.3f}), nullptr);
  engine.runFrames(30, 1.0f / 60);
  EXPECT_FLOAT_EQ(o->transform().position().y, 3) << "kinematic: gravity does not move it";
}

struct BadPhysicsCase {
  const char* component;
  const char* message;
};

class BadPhysicsField : public PhysicsFromFile, public ::testing::WithParamInterface<BadPhysicsCase> {};

// A bad field yields exactly one error with its full text, and the object is still created.
TEST_P(BadPhysicsField, IsAnErrorNamingFileFieldAndComponent) {
  std::vector<std::string> errors;
  fp::SceneObject* o = load(GetParam().component, errors);
  // Stops the test here if the count is wrong, since errors[0] is read next.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], GetParam().message);
  ASSERT_NE(o, nullptr) << "the rest of the file still loads";
}

// Covers an unknown enum name, wrong JSON types, out-of-range numbers and a key the component
// lacks. Paths say components/0 because each case loads a single component, and "item 1" is the
// zero-based index of -2 in its array.
INSTANTIATE_TEST_SUITE_P(
    Values, BadPhysicsField,
    ::testing::Values(
        BadPhysicsCase{R"({"type": "Rigidbody2D", "bodyType": "Floating"})",
                       "bodies.json:/object/components/0/bodyType: unknown enum value 'Floating' "
                       "(field 'bodyType' of 'Rigidbody2D')"},
        BadPhysicsCase{R"({"type": "Rigidbody2D", "mass": "heavy"})",
                       "bodies.json:/object/components/0/mass: expected a number, got a text (field 'mass' of 'Rigidbody2D')"},
        BadPhysicsCase{R"({"type": "Rigidbody2D", "gravityScale": 5000})",
                       "bodies.json:/object/components/0/gravityScale: a scale is within ±1000, got 5000 "
                       "(field 'gravityScale' of 'Rigidbody2D')"},
        BadPhysicsCase{R"({"type": "BoxCollider2D", "size": [1, -2]})",
                       "bodies.json:/object/components/0/size: a size is within 0..100000, got -2 (item 1) "
                       "(field 'size' of 'BoxCollider2D')"},
        BadPhysicsCase{R"({"type": "BoxCollider2D", "isTrigger": 1})",
                       "bodies.json:/object/components/0/isTrigger: expected a boolean, got an integer "
                       "(field 'isTrigger' of 'BoxCollider2D')"},
        BadPhysicsCase{R"({"type": "CircleCollider2D", "radius": -0.5})",
                       "bodies.json:/object/components/0/radius: a size is within 0..100000, got -0.5 "
                       "(field 'radius' of 'CircleCollider2D')"},
        BadPhysicsCase{R"({"type": "CircleCollider2D", "size": [1, 1]})",
                       "bodies.json:/object/components/0/size: unknown field 'size' of component 'CircleCollider2D'"}));

TEST_F(PhysicsFromFile, AComponentsDefWrittenOutLoadsAnEqualComponent) {
  fp::Rigidbody2DDef body;
  body.bodyType = BT::Static;
  // Values such as 0.3 and 0.1 have no exact binary form, so the exact comparison at the end also
  // requires floats to pass through text unchanged.
  body.linearDamping = 0.3f;
  body.angularDamping = 0.7f;
  fp::BoxCollider2DDef boxDef;
  boxDef.size = {0.1f, 2.5f};
  boxDef.offset = {-1, 0.25f};
  fp::SceneObject* made = object("made", {0, 0});
  auto* rb = made->addComponent<fp::Rigidbody2D>(body);
  auto* bx = made->addComponent<fp::BoxCollider2D>(boxDef);
  bx->setIsTrigger(true);  // a setter's change is part of the Def it reports
  boxDef.isTrigger = true;
  ASSERT_EQ(bx->def(), boxDef);

  std::vector<std::string> errors;
  nlohmann::json rbJson = fp::writeDef(rb->def()), bxJson = fp::writeDef(bx->def());
  // The type key is added by hand because the loader needs it to choose the component.
  rbJson["type"] = "Rigidbody2D";
  bxJson["type"] = "BoxCollider2D";
  fp::SceneObject* again = load(rbJson.dump() + "," + bxJson.dump(), errors);
  ASSERT_TRUE(errors.empty()) << errors.front();
  // Compares with the Defs built at the top rather than those reported by the first components, so
  // a loss at any stage of the round trip is caught.
  EXPECT_EQ(again->getComponent<fp::Rigidbody2D>()->def(), body);
  EXPECT_EQ(again->getComponent<fp::BoxCollider2D>()->def(), boxDef);
}

}  // namespace
}  // namespace fptest
