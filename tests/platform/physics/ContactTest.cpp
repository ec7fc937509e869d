#include <box2d/box2d.h>

#include <string>
#include <vector>

#include "PhysicsTestSupport.h"

namespace fptest {
namespace {

using BT = fp::Rigidbody2D::BodyType;
using Log = std::vector<std::string>;

// What the target of a contact case is: a collider with no body, or one on a body of a type.
enum class Target { StaticCollider, StaticBody, KinematicBody, DynamicBody };

struct ContactCase {
  const char* name;
  BT mover;
  bool moverTrigger;
  Target target;
  bool targetTrigger;
  bool byMovePosition;  // else the mover gets a velocity once
  Log moverSees;
  Log targetSees;
  bool passes;  // the mover ends beyond the target
};

void PrintTo(const ContactCase& c, std::ostream* os) { *os << c.name; }

class ContactCaseTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

// A circle mover crosses a 1x1 box at the origin from x = -3 to x = 3 at 3 units per second.
TEST_P(ContactCaseTest, MoverCrossingTargetGetsTheRightEvents) {
  const ContactCase& k = GetParam();
  auto* m = object("mover", {-3, 0});
  auto* mb = body(m, k.mover);
  circle(m, 0.25f, k.moverTrigger);
  auto* mr = recorder(m);
  auto* t = object("target", {0, 0});
  switch (k.target) {
    case Target::StaticCollider: break;
    case Target::StaticBody: body(t, BT::Static); break;
    case Target::KinematicBody: body(t, BT::Kinematic); break;
    case Target::DynamicBody: body(t, BT::Dynamic)->setMass(1000); break;
  }
  box(t, {1, 1}, k.targetTrigger);
  auto* tr = recorder(t);

  if (!k.byMovePosition) mb->setVelocity({3, 0});
  for (int frame = 1; frame <= 120; ++frame) {
    if (k.byMovePosition) mb->movePosition({-3 + 6 * frame / 120.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  engine.runFrames(2, 1.0f / 60);
  EXPECT_EQ(mr->seen, k.moverSees);
  EXPECT_EQ(tr->seen, k.targetSees);
  EXPECT_EQ(mb->position().x > 0.75f, k.passes) << "mover at x = " << mb->position().x;
}

const Log kEnterExitTarget{"enter target", "exit target"};
const Log kEnterExitMover{"enter mover", "exit mover"};

INSTANTIATE_TEST_SUITE_P(
    Table, ContactCaseTest,
    ::testing::Values(
        // Triggers: every body type of the mover raises enter and exit against every target.
        ContactCase{"DynamicMovedIntoStaticTrigger", BT::Dynamic, false, Target::StaticCollider, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"DynamicVelocityIntoStaticTrigger", BT::Dynamic, false, Target::StaticCollider, true, false, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"DynamicTriggerMovedOverStaticSolid", BT::Dynamic, true, Target::StaticCollider, false, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicMovedIntoStaticTrigger", BT::Kinematic, false, Target::StaticCollider, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicVelocityIntoStaticTrigger", BT::Kinematic, false, Target::StaticCollider, true, false, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicMovedIntoStaticBodyTrigger", BT::Kinematic, false, Target::StaticBody, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicMovedIntoKinematicTrigger", BT::Kinematic, false, Target::KinematicBody, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicTriggerMovedOverKinematicSolid", BT::Kinematic, true, Target::KinematicBody, false, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"DynamicMovedIntoKinematicTrigger", BT::Dynamic, false, Target::KinematicBody, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"DynamicMovedIntoDynamicTrigger", BT::Dynamic, false, Target::DynamicBody, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"TriggerMovedOverTrigger", BT::Dynamic, true, Target::StaticCollider, true, true, kEnterExitTarget, kEnterExitMover, true},
        // A vehicle (kinematic trigger moved by a tween) meets obstacles, barrier zones and walkers.
        ContactCase{"KinematicTriggerMovedOverStaticSolid", BT::Kinematic, true, Target::StaticCollider, false, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicTriggerMovedOverStaticTrigger", BT::Kinematic, true, Target::StaticCollider, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicTriggerMovedOverDynamicSolid", BT::Kinematic, true, Target::DynamicBody, false, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicTriggerMovedOverDynamicTrigger", BT::Kinematic, true, Target::DynamicBody, true, true, kEnterExitTarget, kEnterExitMover, true},
        ContactCase{"KinematicTriggerVelocityOverStaticSolid", BT::Kinematic, true, Target::StaticCollider, false, false, kEnterExitTarget, kEnterExitMover, true},
        // Solids: a dynamic mover is stopped by static and kinematic solids and only begins.
        ContactCase{"DynamicMovedIntoStaticSolidStops", BT::Dynamic, false, Target::StaticCollider, false, true, {"begin target"}, {"begin mover"}, false},
        ContactCase{"DynamicVelocityIntoStaticSolidStops", BT::Dynamic, false, Target::StaticCollider, false, false, {"begin target"}, {"begin mover"}, false},
        ContactCase{"DynamicMovedIntoKinematicSolidStops", BT::Dynamic, false, Target::KinematicBody, false, true, {"begin target"}, {"begin mover"}, false},
        // A kinematic mover passes through solids, yet both sides still see begin and end.
        ContactCase{"KinematicMovedThroughStaticSolid", BT::Kinematic, false, Target::StaticCollider, false, true, {"begin target", "end target"}, {"begin mover", "end mover"}, true},
        ContactCase{"KinematicMovedThroughKinematicSolid", BT::Kinematic, false, Target::KinematicBody, false, true, {"begin target", "end target"}, {"begin mover", "end mover"}, true},
        // A static mover does not move: movePosition is ignored and nothing touches.
        ContactCase{"StaticMoverIgnoresMovePosition", BT::Static, false, Target::StaticCollider, true, true, {}, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, HeavyDynamicSolidIsPushedAndBothSidesBegin) {
  auto* m = object("mover", {-3, 0});
  auto* mb = body(m, BT::Dynamic);
  mb->setMass(50);
  circle(m, 0.25f);
  auto* mr = recorder(m);
  auto* t = object("crate", {0, 0});
  body(t, BT::Dynamic);
  box(t, {1, 1});
  auto* tr = recorder(t);
  mb->setVelocity({3, 0});
  engine.runFrames(90, 1.0f / 60);
  EXPECT_EQ(mr->seen, (Log{"begin crate"}));
  EXPECT_EQ(tr->seen, (Log{"begin mover"}));
  EXPECT_GT(t->transform().position().x, 0.2f);
}

TEST_F(PhysicsTest, CollisionReportsPointAndRelativeVelocityFromEachSide) {
  struct Keep : fp::Component {
    fp::Vec2 point, rel;
    fp::Collider2D* other = nullptr;
    fp::Collider2D* mine = nullptr;
    void onCollisionBegin(const fp::Collision2D& c) override {
      point = c.point;
      rel = c.relativeVelocity;
      other = c.collider;
      mine = c.otherCollider;
    }
  };
  auto* m = object("mover", {-2, 0});
  auto* mb = body(m, BT::Dynamic);
  auto* mc = circle(m, 0.5f);
  auto* mk = m->addComponent<Keep>();
  auto* w = object("wall", {0, 0});
  auto* wc = box(w, {1, 4});
  auto* wk = w->addComponent<Keep>();
  mb->setVelocity({3, 0});
  engine.runFrames(60, 1.0f / 60);
  ASSERT_EQ(mk->other, wc);
  EXPECT_EQ(mk->mine, mc);
  EXPECT_EQ(wk->other, mc);
  EXPECT_EQ(wk->mine, wc);
  EXPECT_NEAR(mk->point.x, -0.5f, 0.05f);
  EXPECT_NEAR(mk->rel.x, -3, 0.1f);  // the wall, seen from the mover, comes towards it
  EXPECT_NEAR(wk->rel.x, 3, 0.1f);
}

// The house: a static trigger the game enables, disables and resizes while a walker stands in it.
class HouseTest : public PhysicsTest {
 protected:
  void SetUp() override {
    walker = object("walker", {0, 0});
    walkerBody = body(walker, BT::Dynamic);
    circle(walker, 0.25f);
    walkerLog = recorder(walker);
    house = object("house", {0, 0});
    houseBox = box(house, {1, 1}, true);
    houseLog = recorder(house);
    engine.runFrames(2, 1.0f / 60);
    ASSERT_EQ(walkerLog->seen, (Log{"enter house"}));
  }
  fp::SceneObject *walker = nullptr, *house = nullptr;
  fp::Rigidbody2D* walkerBody = nullptr;
  fp::BoxCollider2D* houseBox = nullptr;
  ContactRecorder *walkerLog = nullptr, *houseLog = nullptr;
};

TEST_F(HouseTest, DisablingTheColliderMidContactExitsBothSidesAtOnce) {
  houseBox->setEnabled(false);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house", "exit house"}));
  EXPECT_EQ(houseLog->seen, (Log{"enter walker", "exit walker"}));
  engine.runFrames(3, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen.size(), 2u);
  houseBox->setEnabled(true);
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house", "exit house", "enter house"}));
}

TEST_F(HouseTest, ResizingKeepsTheContactOpenAndShrinkingAwayEndsIt) {
  houseBox->setSize({3, 3});
  engine.runFrames(3, 1.0f / 60);
  houseBox->setSize({0.6f, 0.6f});  // smaller, the walker still inside
  engine.runFrames(3, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house"}));
  EXPECT_EQ(houseLog->seen, (Log{"enter walker"}));
  houseBox->setOffset({5, 0});
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house", "exit house"}));
}

// A collider shrunk after it was built must not keep pairing with what its old size reached: the
// broad phase would go on testing those pairs every step (a level built by code resizes many).
// The sizes are a modest shrink, the kind the broad phase would otherwise keep its old box for.
struct ShrinkCase {
  const char* name;
  bool onBody;  // on a dynamic body, else a static collider
  bool circle;
  bool shrink;
  int pairs;  // broad-phase pairs with the neighbour after a step
};
void PrintTo(const ShrinkCase& c, std::ostream* os) { *os << c.name; }
class ShrinkTest : public PhysicsTest, public ::testing::WithParamInterface<ShrinkCase> {};

TEST_P(ShrinkTest, ShrunkColliderLeavesTheNeighboursItNoLongerReaches) {
  const ShrinkCase& c = GetParam();
  // Near enough at full size for the broad phase to pair them, yet never touching.
  fp::SceneObject* n = object("neighbour", {1.05f, 0});
  body(n, BT::Dynamic);
  circle(n, 0.25f);
  fp::SceneObject* o = object("shrunk", {0, 0});
  if (c.onBody) body(o, BT::Dynamic);
  fp::CircleCollider2D* round = c.circle ? circle(o, 0.7f) : nullptr;
  fp::BoxCollider2D* square = c.circle ? nullptr : box(o, {1.4f, 1.4f});
  engine.runFrames(1, 1.0f / 60);
  if (c.shrink) {
    if (round) round->setRadius(0.4f);
    else square->setSize({0.8f, 0.8f});
  }
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(physics->world().GetContactCount(), c.pairs);
  EXPECT_TRUE(contactLog().empty());
  EXPECT_FLOAT_EQ(o->transform().position().x, 0);  // the refit leaves the body where it was
  EXPECT_FLOAT_EQ(n->transform().position().x, 1.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Colliders, ShrinkTest,
    ::testing::Values(ShrinkCase{"StaticBoxKept", false, false, false, 1}, ShrinkCase{"StaticBox", false, false, true, 0},
                      ShrinkCase{"StaticCircle", false, true, true, 0}, ShrinkCase{"BodyBoxKept", true, false, false, 1},
                      ShrinkCase{"BodyBox", true, false, true, 0}, ShrinkCase{"BodyCircle", true, true, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HouseTest, DestroyingAnObjectMidContactExitsTheSurvivorOnly) {
  engine.destroy(house);
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(contactLog(), (Log{"walker enter house", "house enter walker", "walker exit house"}));
  engine.runFrames(3, 1.0f / 60);
  EXPECT_EQ(contactLog().size(), 3u);
}

TEST_F(HouseTest, DestroyingTheBodyObjectMidContactExitsTheHouseOnly) {
  engine.destroy(walker);
  engine.runFrames(2, 1.0f / 60);
  EXPECT_EQ(contactLog(), (Log{"walker enter house", "house enter walker", "house exit walker"}));
}

TEST_F(HouseTest, DeactivatingAnObjectExitsTheOtherSide) {
  walker->setActive(false);
  EXPECT_EQ(houseLog->seen, (Log{"enter walker", "exit walker"}));
  walker->setActive(true);
  engine.runFrames(1, 1.0f / 60);
  EXPECT_EQ(houseLog->seen, (Log{"enter walker", "exit walker", "enter walker"}));
}

TEST_F(HouseTest, SwitchingTheWalkerToKinematicDoesNotReenter) {
  walkerBody->setBodyType(BT::Kinematic);
  engine.runFrames(3, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house"}));
  walkerBody->setBodyType(BT::Dynamic);
  engine.runFrames(3, 1.0f / 60);
  EXPECT_EQ(walkerLog->seen, (Log{"enter house"}));
  EXPECT_EQ(houseLog->seen, (Log{"enter walker"}));
}

TEST_F(HouseTest, DisablingTheHouseFromInsideTheEnterCallbackIsSafe) {
  // A second walker's enter turns the house off: both walkers get their exit, nothing dangles.
  // It stops at x = 0.6: inside the house, clear of the first walker.
  auto* other = object("other", {3, 0});
  auto* ob = body(other, BT::Dynamic);
  circle(other, 0.25f, true);
  auto* otherLog = recorder(other);
  otherLog->onEnter = [&](fp::Collider2D& c) { c.setEnabled(false); };
  for (int frame = 1; frame <= 60; ++frame) {
    ob->movePosition({3 - 2.4f * frame / 60.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(otherLog->seen, (Log{"enter house", "exit house"}));
  EXPECT_EQ(walkerLog->seen, (Log{"enter house", "exit house"}));
}

TEST_F(HouseTest, DestroyingTheOtherFromInsideTheEnterCallbackGivesNothingToTheDead) {
  auto* thief = object("thief", {3, 0});
  auto* tb = body(thief, BT::Kinematic);
  circle(thief, 0.25f, true);
  recorder(thief);
  houseLog->onEnter = [&](fp::Collider2D& c) {
    if (c.object().name() == "thief") engine.destroy(&c.object());
  };
  fp::Handle<fp::SceneObject> alive(thief);  // the thief is freed at the end of its frame
  for (int frame = 1; frame <= 60; ++frame) {
    if (alive && !alive->pendingDestroy()) tb->movePosition({3 - 3 * frame / 60.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(houseLog->seen, (Log{"enter walker", "enter thief", "exit thief"}));
  EXPECT_EQ(std::count(contactLog().begin(), contactLog().end(), "thief exit house"), 0);
  EXPECT_EQ(engine.findObject("thief"), nullptr);
}

TEST_F(PhysicsTest, ColliderOnAChildReportsToTheChildAndToTheBodyObject) {
  auto* w = object("walker", {-2, 0});
  auto* wb = body(w, BT::Dynamic);
  auto* feet = object("feet", {-2, 0}, w);
  circle(feet, 0.25f);
  auto* wr = recorder(w);
  auto* fr = recorder(feet);
  auto* d = object("diamond", {0, 0});
  box(d, {0.5f, 0.5f}, true);
  for (int frame = 1; frame <= 60; ++frame) {
    wb->movePosition({-2 + 4 * frame / 60.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(wr->seen, (Log{"enter diamond", "exit diamond"}));
  EXPECT_EQ(fr->seen, (Log{"enter diamond", "exit diamond"}));
  EXPECT_NEAR(feet->transform().position().x, 2, 1e-3f);
}

TEST_F(PhysicsTest, WalkersMovedByTweensMeetEachOther) {
  auto* a = object("a", {-2, 0});
  auto* ab = body(a, BT::Kinematic);
  circle(a, 0.25f, true);
  auto* ar = recorder(a);
  auto* b = object("b", {2, 0});
  auto* bb = body(b, BT::Kinematic);
  circle(b, 0.25f, true);
  auto* br = recorder(b);
  for (int frame = 1; frame <= 60; ++frame) {
    ab->movePosition({-2 + 4 * frame / 60.0f, 0});
    bb->movePosition({2 - 4 * frame / 60.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(ar->seen, (Log{"enter b", "exit b"}));
  EXPECT_EQ(br->seen, (Log{"enter a", "exit a"}));
}

// A pooled vehicle: mirrored for a reversed road, put away mid-contact, moved back to the road's
// entry while inactive and sent out again.
TEST_F(PhysicsTest, APooledVehicleIsMirroredLeavesItsContactsWhenPutAwayAndStartsCleanWhereItIsMoved) {
  auto* car = object("car", {0, 0});
  car->transform().setLocalScale({-1, 1, 1});
  auto* cb = body(car, BT::Kinematic);
  auto* shape = box(car, {2, 1}, true);
  shape->setOffset({0.5f, 0});  // the front, mirrored, lies to the left
  EXPECT_EQ(fp::Physics2D::overlapPoint({-1.2f, 0}), shape);
  EXPECT_EQ(fp::Physics2D::overlapPoint({1.2f, 0}), nullptr);
  auto* carLog = recorder(car);
  auto* rock = object("rock", {-1, 0});
  box(rock, {0.5f, 0.5f});
  auto* rockLog = recorder(rock);
  engine.runFrames(1, 1.0f / 60);
  ASSERT_EQ(carLog->seen, (Log{"enter rock"}));

  car->setActive(false);
  EXPECT_EQ(rockLog->seen, (Log{"enter car", "exit car"}));
  car->transform().setPosition({10, 0, 0});
  car->setActive(true);
  engine.runFrames(2, 1.0f / 60);
  EXPECT_EQ(carLog->seen, (Log{"enter rock"})) << "the vehicle starts where it was moved, away from the rock";
  EXPECT_EQ(cb->position(), fp::Vec2(10, 0));
  for (int frame = 1; frame <= 30; ++frame) {
    cb->movePosition({10 - 10 * frame / 30.0f, 0});
    engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(carLog->seen, (Log{"enter rock", "enter rock"}));
}

TEST_F(PhysicsTest, NoStepsAtTimeScaleZero) {
  auto* m = object("mover", {-1, 0});
  auto* mb = body(m, BT::Dynamic, 1);
  circle(m, 0.25f);
  engine.setTimeScale(0);
  engine.runFrames(30, 1.0f / 60);
  EXPECT_EQ(physics->steps(), 0);
  EXPECT_EQ(m->transform().position(), fp::Vec3(-1, 0, 0));
  EXPECT_EQ(mb->position(), fp::Vec2(-1, 0));
  engine.setTimeScale(1);
  engine.runFrames(30, 1.0f / 60);
  EXPECT_LT(m->transform().position().y, -0.5f);
}

}  // namespace
// Contacts end and begin one after another (their bookkeeping is reused from one to the next):
// a kinematic trigger moved over one box, then another, then back over the first.
TEST_F(PhysicsTest, ContactsThatFollowOneAnotherEachBeginAndEndOnce) {
  auto* m = object("mover", {-3, 0});
  auto* mb = body(m, BT::Kinematic);
  circle(m, 0.25f, true);
  auto* mr = recorder(m);
  auto* a = object("a", {-1.5f, 0});
  box(a, {1, 1}, false);
  auto* b = object("b", {1.5f, 0});
  box(b, {1, 1}, false);
  auto* br = recorder(b);
  auto moveTo = [&](float from, float to) {
    for (int frame = 1; frame <= 60; ++frame) {
      mb->movePosition({from + (to - from) * frame / 60.0f, 0});
      engine.runFrame(1.0f / 60);
    }
  };
  moveTo(-3, 3);
  moveTo(3, -3);
  engine.runFrames(2, 1.0f / 60);
  EXPECT_EQ(mr->seen, (Log{"enter a", "exit a", "enter b", "exit b", "enter b", "exit b", "enter a", "exit a"}));
  EXPECT_EQ(br->seen, (Log{"enter mover", "exit mover", "enter mover", "exit mover"}));
}

}  // namespace fptest
