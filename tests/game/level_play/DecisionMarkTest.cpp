// The mark a player walker shows when it decides, and the animation it is left in, on the small
// test level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/level_play/Character.h"
#include "game/level_play/PathCreater.h"
#include "platform/render/Sprite.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

struct MarkCase {
  const char* what;
  std::vector<fp::Vec2> path;  // canvas units; the green walker stands at (-350, -560)
  bool vehicleOnTheWay;        // a "Vehical" zone across the path at y = -200
  bool reached;
  const char* walking;  // the animation while it walks
  const char* after;    // the animation 0.35 s after the decision
};
void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.what; }

class DecisionMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(DecisionMarkTest, AReachedWalkerShowsTheTickAndRestsAFailedOneTheCross) {
  const MarkCase& c = GetParam();
  RuleLevel w("walkers");
  if (c.vehicleOnTheWay) w.zone("Vehical", {-350, -200});
  fp::Handle<game::Character> green = w.drawer("Green")->Character;
  w.frames(12);
  ASSERT_TRUE(green);
  fp::Image* check = green->Check.get();
  ASSERT_TRUE(check && green->sp.size() == 2 && green->sp[0] != green->sp[1]);
  const fp::Animator* animator = green->object().getComponent<fp::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_FALSE(check->object().activeSelf()) << "no mark before the decision";

  w.walk("Green", c.path);
  w.frames(3);
  EXPECT_EQ(animator->currentState(), c.walking);
  for (int f = 0; f < 400 && !green->take_decision; ++f) w.frames(1);
  ASSERT_TRUE(green->take_decision);
  EXPECT_EQ(green->isReach, c.reached);
  EXPECT_TRUE(check->object().activeSelf());
  EXPECT_EQ(check->sprite, green->sp[c.reached ? 0 : 1]);
  EXPECT_EQ(check->rectTransform()->size(), check->sprite->nativeSize()) << "sized to its sprite";
  w.seconds(0.25);
  EXPECT_NE(animator->currentState(), "Idle") << "a reached walker rests only 0.3 s after deciding";
  w.seconds(0.1);
  EXPECT_EQ(animator->currentState(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Decisions, DecisionMarkTest,
    ::testing::Values(MarkCase{"into its house", {{-350, -520}, {-350, 560}}, false, true, "Walk", "Idle"},
                      // the lost level shakes a walker that touched nothing
                      MarkCase{"short of its house", {{-350, -520}, {-350, -300}}, false, false, "Walk", "Collide"},
                      MarkCase{"into a vehicle", {{-350, -520}, {-350, 560}}, true, false, "Walk", "Collide"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
