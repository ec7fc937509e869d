#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Animator.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

// A player walker, a thief and a guard each walk straight up into a zone carrying one tag.
struct TagCase {
  const char* tag;
  bool playerFails;
  bool thiefStops;
  bool guardStops;
  bool playerReaches = false;  // the tag of the green walker's own house
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.tag; }
class WalkerTagTest : public ::testing::TestWithParam<TagCase> {};

const std::string& state(const game::Character& c) { return c.object().getComponent<fp::Animator>()->currentState(); }

TEST_P(WalkerTagTest, EachKindOfWalkerFailsOrStopsOnTheTagsOfItsList) {
  const TagCase& k = GetParam();
  RuleLevel w("walkers");
  for (float x : {-350.0f, 0.0f, 350.0f}) w.zone(k.tag, {x, 0});
  fp::Handle<game::Character> player = w.drawer("Green")->Character, thief = w.drawer("Thief")->Character,
                              guard = w.drawer("Obstacles")->Character;
  w.frames(12);  // the routes are handed over
  w.walk("Green", {{-350, -520}, {-350, 300}});
  w.seconds(1.6);
  ASSERT_TRUE(player && thief && guard);
  EXPECT_EQ(player->isLevel_Fail, k.playerFails);
  EXPECT_EQ(player->canCollide, k.playerFails);
  EXPECT_EQ(player->isReach, k.playerReaches);
  EXPECT_EQ(thief->canCollide, k.thiefStops);
  EXPECT_EQ(guard->canCollide, k.guardStops);
  EXPECT_FALSE(thief->isLevel_Fail || guard->isLevel_Fail) << "only player walkers fail";
  EXPECT_EQ(state(*thief) == "Collide", k.thiefStops);
  EXPECT_EQ(state(*guard) == "Collide", k.guardStops);
  // A stopped walker stays below the zone; one that walks on has passed it.
  EXPECT_EQ(thief->transform().position().y < w.world({0, 100}).y, k.thiefStops);
  EXPECT_EQ(guard->transform().position().y < w.world({0, 100}).y, k.guardStops);
}

INSTANTIATE_TEST_SUITE_P(
    Tags, WalkerTagTest,
    ::testing::Values(TagCase{"Player", true, true, true}, TagCase{"Obstacles", true, true, false},
                      TagCase{"RemoveObs", true, true, false}, TagCase{"Vehical", true, true, true},
                      TagCase{"Thief", true, true, false}, TagCase{"Barrier", true, true, true},
                      TagCase{"Untagged", false, false, false},
                      // houses: only the walker's own reaches; nobody stops on one
                      TagCase{"GreenMan", false, false, false, true}, TagCase{"PinkMan", false, false, false},
                      TagCase{"BlueMan", false, false, false}, TagCase{"YellowMan", false, false, false}),
    [](const auto& info) { return std::string(info.param.tag); });

// A walker that has decided keeps its decision: a later touch neither fails it nor stops it again.
TEST(WalkerTagTest, AWalkerThatHasReachedItsHouseAndDecidedIgnoresLaterTouches) {
  RuleLevel w("walkers");
  fp::Handle<game::Character> player = w.drawer("Green")->Character;
  w.frames(12);
  w.walk("Green", {{-350, -520}, {-350, 560}});
  for (int f = 0; f < 300 && player && !player->take_decision; ++f) w.frames(1);
  ASSERT_TRUE(player && player->take_decision && player->isReach);
  w.zone("Vehical", {0, 0})->transform().setPosition(player->transform().position());  // a car runs it over
  w.frames(3);
  EXPECT_TRUE(player->isReach);
  EXPECT_FALSE(player->isLevel_Fail);
  EXPECT_FALSE(player->canCollide);
}

TEST(WalkerPushTest, AGuardPushingAnObstaclePlaysPushAndWalksOnWhenTheContactEnds) {
  RuleLevel w("walkers");
  fp::SceneObject* rock = w.zone("Obstacles", {350, -200}, false);  // solid, in the guard's way
  fp::SceneObject* rock2 = w.zone("Obstacles", {0, -200}, false);   // and in the thief's
  fp::Handle<game::Character> guard = w.drawer("Obstacles")->Character, thief = w.drawer("Thief")->Character;
  w.frames(12);
  w.walk("Green", RuleLevel::pacing(-500, 4));
  w.seconds(1);
  ASSERT_TRUE(guard && thief);
  EXPECT_EQ(state(*guard), "Push");
  EXPECT_LT(guard->transform().position().y, w.world({0, -200}).y) << "held up by the rock";
  EXPECT_EQ(state(*thief), "Walk") << "a thief never pushes";
  rock->transform().setPosition(fp::Vec3(w.world({700, 700})));  // the rock is taken away
  rock2->transform().setPosition(fp::Vec3(w.world({-700, 700})));
  w.frames(3);
  EXPECT_EQ(state(*guard), "Walk");
  EXPECT_FALSE(guard->canCollide);
}

}  // namespace
