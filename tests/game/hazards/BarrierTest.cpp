/*
 * Moves walkers and tagged probes through barrier zones of the "barriers" level and checks when a
 * group gets ready and when it closes. An entry puts the object in that barrier's listTrigger and
 * sets readyBarrier on the group; once the zones have emptied again, the group sets openBarrier.
 * That flag and isOpen are true in the closed state, when the bars have come down and the barriers
 * carry the tag "Barrier". Contacts are reported by physics, so positions have to be followed by
 * frames before the lists and flags are read.
 */
#include <gtest/gtest.h>

#include "game/hazards/Barrier.h"
#include "game/hazards/BarrierList.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

// Plain pointers into the level, valid while its RuleLevel lives; the test asserts all three
// before use.
struct Group {
  game::BarrierList* list;
  game::Barrier* a;
  game::Barrier* b;
};

Group pair(RuleLevel& w) {
  return {w.find<game::BarrierList>("Barrier Group 1"), w.find<game::Barrier>("Barrier 1.1"),
          w.find<game::Barrier>("Barrier 1.2")};
}

// An unset bar reference counts as not shown.
bool barShown(const game::Barrier& b) { return b._Barrier && b._Barrier->activeSelf(); }

// A box on a dynamic body with a tag, parked away from everything, moved by hand.
fp::SceneObject* probe(RuleLevel& w, const std::string& tag, int colliders = 1) {
  // Boxes are 0.2 wide and 0.5 apart, so two of them leave a gap of 0.3 and can enter or leave a
  // zone separately.
  fp::SceneObject* o = w.engine().createObject(tag + " probe");
  o->setTag(tag);
  o->transform().setPosition({-40, -40, 0});
  auto* rb = o->addComponent<fp::Rigidbody2D>();
  rb->setGravityScale(0);
  for (int i = 0; i < colliders; ++i) {
    auto* box = o->addComponent<fp::BoxCollider2D>();
    box->setSize({0.2f, 0.2f});
    box->setOffset({0.5f * float(i), 0});
  }
  return o;
}

// Takes canvas coordinates, as the level's barriers are described, and runs two frames so the
// contact is reported before the caller looks.
void place(RuleLevel& w, fp::SceneObject* o, fp::Vec2 canvas) {
  o->transform().setPosition(fp::Vec3(w.world(canvas)));
  w.frames(2);
}

TEST(BarrierTest, TwoWalkersInTwoBarriersOfAGroupCloseItOnlyWhenTheSecondHasLeft) {
  RuleLevel w("barriers");
  Group g = pair(w);
  ASSERT_TRUE(g.list && g.a && g.b);
  EXPECT_FALSE(barShown(*g.a));
  w.walk("Green", {{-300, -520}, {-300, 480}});
  // Pink sets off a little later, so that it is still inside when green has left.
  w.walk("Pink", {{300, -520}, {380, -480}, {300, -440}, {300, 480}});
  // Pink's sidestep is two legs of about 89 canvas units where green walks 80 straight up, so pink
  // trails by roughly 99.
  fp::Handle<game::Character> green = w.drawer("Green")->Character, pink = w.drawer("Pink")->Character;
  bool greenLeftFirst = false;
  // Ends at the frame the group closes, so the position checked afterwards is where pink was at
  // that moment; 180 frames is the limit if it doesn't close.
  for (int i = 0; i < 180 && !g.list->openBarrier; ++i) {
    w.frames(1);
    if (g.list->readyBarrier) {
      EXPECT_TRUE(barShown(*g.a) && barShown(*g.b)) << "every bar of the group is shown";
    }
    // Passes just the frames with a's zone empty and b's occupied. Pink's longer route is what
    // makes this mean that green has left, not that it has yet to enter.
    if (!g.a->listTrigger.empty() || g.b->listTrigger.empty()) continue;
    greenLeftFirst = true;  // green is out, pink still in: the group must stay open
    EXPECT_FALSE(g.list->openBarrier);
  }
  // Without this the test could pass with no frame having checked the half-empty group.
  EXPECT_TRUE(greenLeftFirst);
  ASSERT_TRUE(g.list->openBarrier);
  EXPECT_GT(pink->transform().position().y, w.world({0, 60}).y) << "closed when pink left";
  EXPECT_EQ(g.a->object().tag(), "Barrier");
  EXPECT_EQ(g.b->object().tag(), "Barrier");
  EXPECT_TRUE(g.a->isOpen && g.b->isOpen);
  w.seconds(0.3);
  EXPECT_FLOAT_EQ(g.a->_Barrier->transform().localPosition().y, 75) << "the bar dropped to local y 75";
  w.seconds(2);
  EXPECT_TRUE(green->isReach && pink->isReach) << "walkers that passed while open are unharmed";
  auto* lone = w.find<game::BarrierList>("Barrier Group 2");
  EXPECT_FALSE(lone->readyBarrier) << "a group nobody entered stays waiting";
  EXPECT_FALSE(barShown(*w.find<game::Barrier>("Barrier 2.1")));
}

TEST(BarrierTest, AnObjectEnteringTwiceIsCountedOnceAndOneExitEmptiesTheZone) {
  RuleLevel w("barriers");
  auto* gate = w.find<game::Barrier>("Barrier 2.1");  // 160 wide at (0, -350)
  auto* group = w.find<game::BarrierList>("Barrier Group 2");
  fp::SceneObject* crate = probe(w, "RemoveObs", 2);  // two colliders: two entries of one object
  place(w, crate, {0, -350});
  ASSERT_EQ(gate->listTrigger.size(), 1u);
  EXPECT_TRUE(group->readyBarrier);
  EXPECT_FALSE(group->openBarrier);
  // Move the first collider out while the second stays in: its exit empties the zone.
  const float unit = w.world({1, 0}).x - w.world({0, 0}).x;
  place(w, crate, {0, -350});
  // The gate covers canvas x -80 to 80. If unit were 0.005, the object would go to -110: its first
  // box would span -130 to -90, outside, and its second, 100 further right, -30 to 10, still
  // inside.
  crate->transform().setPosition(fp::Vec3(w.world({-60 - 0.25f / unit, -350})));
  w.frames(2);
  EXPECT_TRUE(group->openBarrier);
  EXPECT_TRUE(gate->listTrigger.empty());
}

TEST(BarrierTest, AClosedGroupIgnoresEveryContactAndNeverReopens) {
  RuleLevel w("barriers");
  auto* gate = w.find<game::Barrier>("Barrier 2.1");
  auto* group = w.find<game::BarrierList>("Barrier Group 2");
  fp::SceneObject* thief = probe(w, "Thief");
  place(w, thief, {0, -350});
  place(w, thief, {0, 0});
  ASSERT_TRUE(group->openBarrier);
  w.seconds(0.5);
  // Read after half a second so that the bar has come to rest and later contacts can be compared
  // with a fixed position.
  const fp::Vec3 bar = gate->_Barrier->transform().localPosition();
  // Each of these tags would be tracked by an open group, so an empty list here is due to the
  // group being closed. The thief is outside when its tag changes, which makes every pass a new
  // entry.
  for (const char* tag : {"Thief", "Player", "Obstacles"}) {
    thief->setTag(tag);
    place(w, thief, {0, -350});
    EXPECT_TRUE(gate->listTrigger.empty()) << tag;
    place(w, thief, {0, 0});
  }
  EXPECT_TRUE(group->openBarrier && gate->isOpen);
  EXPECT_EQ(gate->object().tag(), "Barrier");
  EXPECT_EQ(gate->_Barrier->transform().localPosition(), bar);
}

class BarrierTagTest : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

TEST_P(BarrierTagTest, OnlyWalkersThievesAndObstaclesReadyAndCloseAGroup) {
  const auto [tag, tracked] = GetParam();
  RuleLevel w("barriers");
  auto* gate = w.find<game::Barrier>("Barrier 2.1");
  auto* group = w.find<game::BarrierList>("Barrier Group 2");
  fp::SceneObject* o = probe(w, tag);
  place(w, o, {0, -350});
  EXPECT_EQ(group->readyBarrier, tracked);
  EXPECT_EQ(gate->listTrigger.size(), tracked ? 1u : 0u);
  place(w, o, {0, 0});
  EXPECT_EQ(group->openBarrier, tracked);
  // The gate takes its tag on closing, so an ignored object must leave it "Untagged".
  EXPECT_EQ(gate->object().tag(), tracked ? "Barrier" : "Untagged");
}

// The tags serve as test names too, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Tags, BarrierTagTest,
                         ::testing::Values(std::pair{"Player", true}, std::pair{"Thief", true},
                                           std::pair{"Obstacles", true}, std::pair{"RemoveObs", true},
                                           std::pair{"Vehical", false}, std::pair{"Untagged", false},
                                           std::pair{"Barrier", false}, std::pair{"GreenMan", false}),
                         [](const auto& info) { return std::string(info.param.first); });

}  // namespace
