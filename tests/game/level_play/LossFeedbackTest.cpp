// A loss says why in the second before the replay: the failing walker flashes and a short line
// names the cause; the replay comes 1 second after the decision, as before, without the line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/hazards/MoveDiamond.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

struct Cause {
  const char* tag;  // what lies across the walker's way ("" for nothing: the path ends short of home)
  const char* line;
};
void PrintTo(const Cause& c, std::ostream* os) { *os << (*c.tag ? c.tag : "nothing"); }
class LossFeedbackTest : public ::testing::TestWithParam<Cause> {};

// Tolerates a null manager or text, which simply counts as no line shown.
bool lossShown(game::GamePlayManager* m) { return m && m->Loss_Text && m->Loss_Text->object().activeInHierarchy(); }

// One strongly red picture anywhere under the walker is enough. White does not pass, as its green
// is 1, and a missing character or walker reads as not red. The Green drawer itself must exist.
bool walkerRed(fp::test::RuleLevel& w) {
  game::Character* c = w.drawer("Green")->Character.get();
  if (!c || !c->Player) return false;
  for (fp::Image* img : c->Player->getComponentsInChildren<fp::Image>())
    if (img->color.g < 0.5f && img->color.r > 0.9f) return true;
  return false;
}

TEST_P(LossFeedbackTest, TheLineNamesTheCauseTheWalkerFlashesAndTheReplayClearsIt) {
  RuleLevel w("walkers");
  // An empty tag places no zone, so that case loses only because its path stops short.
  if (*GetParam().tag) {
    fp::SceneObject* o = w.engine().createObject("zone");
    o->setTag(GetParam().tag);
    // Halfway up the walk, which runs along x = -350 from y = -520 to 300, so the walker must pass
    // through it.
    o->transform().setPosition(fp::Vec3(w.world({-350, 0})));
    auto* box = o->addComponent<fp::BoxCollider2D>();
    box->setIsTrigger(true);
    box->setSize({1.2f, 0.3f});
  }
  w.frames(12);
  w.walk("Green", {{-350, -520}, {-350, 300}});
  // Polling frame by frame catches the decision as it happens, and the timings below count from
  // that moment.
  int waited = 0;
  while (!lossShown(w.manager()) && waited++ < 400) w.frames(1);
  ASSERT_TRUE(lossShown(w.manager())) << "no loss line within " << waited << " frames";
  EXPECT_EQ(w.manager()->Loss_Text->text, GetParam().line);
  const int loadsAtDecision = w.engine().scenes().loadCount();
  bool flashed = false;
  // The flash is not red on every frame, so half a second of frames is sampled and one red frame
  // suffices.
  for (int i = 0; i < 30; ++i) {
    w.frames(1);
    flashed = flashed || walkerRed(w);
  }
  EXPECT_TRUE(flashed);
  w.seconds(0.4);  // 0.9 s after the decision: still the lost play, back in its own colours
  EXPECT_EQ(w.engine().scenes().loadCount(), loadsAtDecision);
  EXPECT_FALSE(walkerRed(w));
  // Now 1.1 s after the decision, just past the replay delay, so exactly one more load is
  // expected.
  w.seconds(0.2);
  EXPECT_EQ(w.engine().scenes().loadCount(), loadsAtDecision + 1);
  w.frames(2);
  // The reload brings a new manager, so it is fetched again rather than kept from before.
  ASSERT_NE(w.manager(), nullptr);
  EXPECT_FALSE(lossShown(w.manager()));
}

// Test names cannot be empty, so the case without a tag is called "Nothing".
INSTANTIATE_TEST_SUITE_P(Causes, LossFeedbackTest,
                         ::testing::Values(Cause{"Player", "Paths crossed"}, Cause{"Thief", "Caught by a thief"},
                                           Cause{"Vehical", "Hit by a car"}, Cause{"Barrier", "Barrier closed"},
                                           Cause{"", "Didn't reach home"}),
                         [](const auto& info) { return std::string(*info.param.tag ? info.param.tag : "Nothing"); });

}  // namespace

namespace {

TEST(DiamondPillTest, ThePillOpensOnlyOnALevelThatHasDiamonds) {
  for (bool withDiamond : {false, true}) {
    SCOPED_TRACE(withDiamond ? "a level with a diamond" : "a level without diamonds");
    RuleLevel w("walkers");
    if (withDiamond) {
      fp::SceneObject* d = w.engine().createObject("Diamond");
      d->addComponent<game::MoveDiamond>();
      // The diamond has to belong to the level before the walk starts, since that is what decides
      // whether the pill opens.
      d->setParent(&w.level()->object(), true);
    }
    w.frames(12);
    w.walk("Green", RuleLevel::pacing(-500, 3));
    w.seconds(0.5);
    fp::SceneObject& pill = w.level()->Diamond_Collect->object();
    // Openness is read from the scale, not the active flag: above half size counts as open, and
    // both cases share this one comparison.
    EXPECT_EQ(pill.transform().localScale().x > 0.5f, withDiamond);
  }
}

}  // namespace

namespace {

TEST(PathReadyMarkerTest, TheMarkerSitsOnTheDrawnLineNearItsStart) {
  RuleLevel w("walkers");
  w.frames(12);
  // A slanted line tells following the path from a fixed offset: a marker 0.9 straight above the
  // start would sit about 0.64 off this diagonal.
  const fp::Vec2 start{-350, -520}, end{150, -20};  // a diagonal up and to the right
  w.drag({start, end}, 14, true);
  w.frames(1);
  game::PathCreater* d = w.drawer("Green");
  ASSERT_TRUE(d && d->Indicate);
  // With a single point, front and back would coincide and the direction below would divide by
  // zero.
  ASSERT_GE(d->listPoint.size(), 2u);
  const fp::Vec2 a = d->listPoint.front(), b = d->listPoint.back();
  const fp::Vec2 m = d->Indicate->transform().position().xy();
  const fp::Vec2 dir = (b - a) / fp::Vec2::distance(a, b);
  // Removes the part of the marker's offset that runs along the line, leaving its sideways
  // distance. With dir (0.6, 0.8) and an offset of (1, 1), the part along is 1.4, which leaves
  // (0.16, -0.12), or 0.2 off the line.
  const fp::Vec2 off = (m - a) - dir * ((m - a).x * dir.x + (m - a).y * dir.y);
  EXPECT_LT(off.length(), 0.05f) << "on the line";
  EXPECT_NEAR(fp::Vec2::distance(a, m), 0.9f, 0.05f) << "a short way along it";
}

}  // namespace
