// What each screen variant changes in a level, on the small test level: the walkers' scale (also
// while they turn), and which hint line and which pre-drawn route are used.
#include <gtest/gtest.h>

#include <string>

#include "game/level_play/Character.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Image.h"
#include "support/RuleLevel.h"

namespace {

struct LookCase {
  const char* screen;
  float playerScale;  // a drawn walker; route walkers are 0.9 everywhere
  bool tallAndWide;   // the hint shows on IOS_Hint and routes follow IOS_points
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.screen; }

class ScreenLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(ScreenLookTest, WalkerScaleAndHintLineFollowTheScreen) {
  const LookCase c = GetParam();
  fp::test::RuleLevel w("walkers", c.screen);
  game::Character* green = w.drawer("Green")->Character.get();
  game::Character* thief = w.drawer("Thief")->Character.get();
  ASSERT_TRUE(green && thief);
  EXPECT_FLOAT_EQ(green->object().transform().localScale().x, c.playerScale) << c.screen;
  EXPECT_FLOAT_EQ(thief->object().transform().localScale().x, 0.9f) << c.screen;

  w.settings().setInt("Already_Hint", 1);
  w.settings().setInt("Unlock_Levels", 0);
  w.manager()->Give_Hint(true);
  EXPECT_EQ(w.level()->IOS_Hint->activeSelf(), c.tallAndWide) << c.screen;
  EXPECT_EQ(w.level()->Hint->activeSelf(), !c.tallAndWide) << c.screen;
}

// Turning flips the walker's x scale and keeps its size on that screen; the mark over it flips
// back so that it never reads mirrored.
TEST_P(ScreenLookTest, ATurningWalkerKeepsItsScaleMagnitude) {
  const LookCase c = GetParam();
  fp::test::RuleLevel w("walkers", c.screen);
  fp::Handle<game::Character> green = w.drawer("Green")->Character, thief = w.drawer("Thief")->Character;
  w.frames(12);  // the thief has its route and reported it
  ASSERT_TRUE(green && thief);
  // Each walks right, then left; the thief's route is replaced before the walk starts.
  thief->points = {w.world({0, -520}), w.world({200, -520}), w.world({60, -520})};
  thief->lastPoint = thief->points.back();
  struct Seen {
    fp::Vec3 right, left, markRight, markLeft;
  } seen[2];
  game::Character* walkers[2] = {green.get(), thief.get()};
  w.walk("Green", {{-350, -520}, {-150, -520}, {-290, -520}});
  for (int f = 0; f < 240 && green->count < 3; ++f) {
    w.frames(1);
    for (int i = 0; i < 2; ++i) {
      fp::Vec3 s = walkers[i]->transform().localScale(), m = walkers[i]->Check->transform().localScale();
      if (walkers[i]->count == 1) seen[i].right = s, seen[i].markRight = m;
      if (walkers[i]->count == 2) seen[i].left = s, seen[i].markLeft = m;
    }
  }
  const float sizes[2] = {c.playerScale, 0.9f};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "the drawn walker" : "the thief");
    EXPECT_FLOAT_EQ(seen[i].right.x, -sizes[i]);
    EXPECT_FLOAT_EQ(seen[i].right.y, sizes[i]);
    EXPECT_FLOAT_EQ(seen[i].left.x, sizes[i]);
    EXPECT_FLOAT_EQ(seen[i].left.y, sizes[i]);
    EXPECT_EQ(seen[i].markRight, (fp::Vec3{-1, 1, 0}));
    EXPECT_EQ(seen[i].markLeft, (fp::Vec3{1, 1, 0}));
  }
}

// The route's points and its end come from the holder the screen picks; the IOS copy is moved
// here so that the two differ.
TEST_P(ScreenLookTest, ARouteWalkerFollowsTheRouteOfItsScreen) {
  const LookCase c = GetParam();
  fp::test::RuleLevel w("walkers", c.screen);
  game::PathCreater* d = w.drawer("Thief");
  ASSERT_TRUE(d && d->IOSparent && !d->IOS_points.empty());
  ASSERT_TRUE(d->Character->points.empty()) << "the route is handed over 0.1 s after the start";
  const fp::Vec2 shift = w.world({100, 40}) - w.world({0, 0});
  std::vector<fp::Vec2> ordinary, tablet;
  for (auto& t : d->points) ordinary.push_back(t->transform().position().xy());
  for (auto& t : d->IOS_points) {
    t->transform().setPosition(t->transform().position() + fp::Vec3(shift));
    tablet.push_back(t->transform().position().xy());
  }
  auto* tabletLine = d->IOSparent->child(0)->getComponent<fp::LineRenderer>();
  const int lastAt = tabletLine->positionCount() - 1;
  tabletLine->setPosition(lastAt, tabletLine->getPosition(lastAt) + fp::Vec3{100, 40, 0});
  auto* line = d->parent->child(0)->getComponent<fp::LineRenderer>();
  const fp::Vec2 ordinaryEnd = line->transform().transformPoint(line->getPosition(line->positionCount() - 1)).xy();
  const fp::Vec2 tabletEnd = tabletLine->transform().transformPoint(tabletLine->getPosition(lastAt)).xy();
  ASSERT_GT(fp::Vec2::distance(ordinaryEnd, tabletEnd), 0.1f);

  w.frames(12);
  const game::Character& thief = *d->Character;
  EXPECT_EQ(thief.points, c.tallAndWide ? tablet : ordinary);
  EXPECT_EQ(thief.lastPoint, c.tallAndWide ? tabletEnd : ordinaryEnd);
  EXPECT_EQ(d->IOSparent->activeSelf(), c.tallAndWide);
  EXPECT_EQ(d->parent->activeSelf(), !c.tallAndWide);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLookTest,
                         ::testing::Values(LookCase{"1080x1920", 0.65f, false}, LookCase{"1080x2400", 0.75f, false},
                                           LookCase{"1536x2048", 0.65f, true}, LookCase{"720x1280", 0.65f, false}));

// Without a holder for the tall-and-wide route, even that screen walks the ordinary one.
TEST(RouteVariantTest, ATallAndWideScreenWithoutTheSecondHolderWalksTheOrdinaryRoute) {
  fp::test::RuleLevel w("walkers", "1536x2048");
  game::PathCreater* d = w.drawer("Thief");
  ASSERT_TRUE(d && d->IOSparent);
  for (auto& t : d->IOS_points) t->transform().setPosition(t->transform().position() + fp::Vec3{1, 0.5f, 0});
  d->IOSparent = {};
  std::vector<fp::Vec2> ordinary;
  for (auto& t : d->points) ordinary.push_back(t->transform().position().xy());
  w.frames(12);
  EXPECT_EQ(d->Character->points, ordinary);
  EXPECT_TRUE(d->parent->activeSelf());
}

}  // namespace
