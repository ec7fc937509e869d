/*
 * Checks that walkers, houses, drawn lines and hint lines carry the sprite of their walker colour,
 * and that a saved setting turns this off. Shapes looks the objects up in a running level and
 * gives null where a badge or trail is absent, which is how the tests tell on from off. The
 * setting is inverted, 0 for on and 1 for off, and a level reads it as it starts, so a changed
 * value needs a new start to show. The other tests cover mark spacing, finding a walker colour
 * from a line colour or an object name, and the menu switch that writes the setting.
 */
#include <gtest/gtest.h>

#include "game/level_play/Character.h"
#include "game/level_play/ColourShape.h"
#include "game/level_play/ColourShapesSwitch.h"
#include "game/level_play/HouseType.h"
#include "game/level_play/Level.h"
#include "game/level_play/PathCreater.h"
#include "platform/core/AssetLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;
using fp::Vec2;
using game::Color_Type;

// The rule level "walkers": one green walker and its house, a thief, a guard and a green hint line.
struct Shapes {
  // Borrowed, so the level must outlive this helper. Objects are looked up on each call, so one
  // Shapes stays usable after startLevel replaces the level.
  RuleLevel& w;

  std::shared_ptr<fp::Sprite> art(Color_Type c) {
    return fp::loadAsset<fp::Sprite>(w.engine().resources(), game::colourShapePath(c));
  }
  // Searches direct children only. A null parent gives null, so callers need no check of their
  // own.
  static fp::SceneObject* badge(fp::SceneObject* under) {
    if (!under) return nullptr;
    for (size_t i = 0; i < under->childCount(); ++i)
      if (under->child(i)->name() == game::kShapeBadgeName) return under->child(i);
    return nullptr;
  }
  fp::SceneObject* walkerBadge(const char* colour) {
    game::Character* c = w.drawer(colour)->Character.get();
    return c ? badge(c->Player.get()) : nullptr;
  }
  fp::SceneObject* houseBadge() { return badge(w.find("House Green")); }
  // Starts a drag from the green walker upwards and leaves the pointer down.
  fp::SceneObject* drawnLine() {
    // The legs are 260 units up and 250 across, 510 in all, long enough for the two marks the
    // first test asks for.
    w.drag({{-350, -560}, {-350, -300}, {-100, -300}}, 14, false);
    return w.drawer("Green")->currentLine.get();
  }
  // The hint line is read one frame after the hint is made active, and the hint must have at least
  // one child.
  fp::SceneObject* shownHintLine() {
    w.level()->Hint->setActive(true);
    w.frames(1);
    return w.level()->Hint->child(0);
  }
  static game::ColourShapeTrail* trail(fp::SceneObject* line) {
    return line ? line->getComponent<game::ColourShapeTrail>() : nullptr;
  }
};

TEST(ColourShapeTest, OnByDefaultEveryKindOfObjectShowsItsColoursShape) {
  RuleLevel w("walkers");
  Shapes s{w};
  // An unset key reads as 0, and 0 means on, so a new installation shows the shapes without any
  // write.
  EXPECT_EQ(w.settings().getInt(game::kColourShapesKey), 0);  // never written

  fp::SceneObject* walker = s.walkerBadge("Green");
  ASSERT_NE(walker, nullptr);
  EXPECT_EQ(walker->getComponent<fp::Image>()->sprite, s.art(Color_Type::Green));
  // A badge that took raycasts could catch a press meant for what lies beneath it.
  EXPECT_FALSE(walker->getComponent<fp::Image>()->raycastTarget);
  // Thieves and guards are nobody's colour.
  EXPECT_EQ(s.walkerBadge("Thief"), nullptr);
  EXPECT_EQ(s.walkerBadge("Obstacles"), nullptr);

  fp::SceneObject* house = s.houseBadge();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->getComponent<fp::Image>()->sprite, s.art(Color_Type::Green));

  game::ColourShapeTrail* drawn = Shapes::trail(s.drawnLine());
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->sprite, s.art(Color_Type::Green));
  EXPECT_GE(drawn->markPoints().size(), 2u);  // 510 canvas units of line

  game::ColourShapeTrail* hint = Shapes::trail(s.shownHintLine());
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->sprite, s.art(Color_Type::Green));
  EXPECT_FALSE(hint->markPoints().empty());
}

TEST(ColourShapeTest, SwitchedOffNoObjectShowsAShapeAndTheKeyIsReadAtLevelStart) {
  RuleLevel w("walkers");
  Shapes s{w};
  w.settings().setInt(game::kColourShapesKey, 1);
  // The level already loaded keeps what it read: a line drawn now still carries marks.
  EXPECT_NE(Shapes::trail(s.drawnLine()), nullptr);
  EXPECT_NE(s.walkerBadge("Green"), nullptr);

  // Only this new start picks up the stored 1. The same holds for the 0 written further down.
  w.startLevel(1, 1);
  EXPECT_EQ(s.walkerBadge("Green"), nullptr);
  EXPECT_EQ(s.houseBadge(), nullptr);
  EXPECT_EQ(Shapes::trail(s.drawnLine()), nullptr);
  EXPECT_EQ(Shapes::trail(s.shownHintLine()), nullptr);

  w.settings().setInt(game::kColourShapesKey, 0);
  w.startLevel(1, 1);
  EXPECT_NE(s.walkerBadge("Green"), nullptr);
  EXPECT_NE(s.houseBadge(), nullptr);
}

TEST(ColourShapeTest, MarksSitAtEvenStepsAlongTheLineAndFollowItAsItGrows) {
  RuleLevel w("walkers");
  fp::SceneObject* o = w.engine().createObject("Line");
  auto* line = o->addComponent<fp::LineRenderer>();
  line->startWidth = line->endWidth = 0.2f;
  game::ColourShapeTrail* t = game::addShapeTrail(w.engine(), *o, Color_Type::Blue);
  ASSERT_NE(t->sprite, nullptr);
  const float step = t->spacing();
  // With a width of 0.2 the expected step is 1.52 units.
  EXPECT_FLOAT_EQ(step, 4 * 0.2f * 1.9f);
  EXPECT_TRUE(t->markPoints().empty());  // no line yet

  // An L of 2 + 2 units: marks at half a step in, then every step, round the corner.
  line->setPositions(std::vector<fp::Vec3>{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
  const std::vector<Vec2> marks = t->markPoints();
  // The path is 4 units long, so 4 / 1.52 + 0.5 = 3.13 gives 3 marks, at 0.76, 2.28 and 3.80 along
  // it. The added half accounts for the first mark sitting only half a step in.
  ASSERT_EQ(marks.size(), size_t(4 / step + 0.5f));
  EXPECT_NEAR(marks[0].x, step / 2, 1e-4f);
  EXPECT_NEAR(marks[0].y, 0, 1e-4f);
  for (size_t i = 1; i < marks.size(); ++i) {
    const Vec2 a = marks[i - 1], b = marks[i];
    // Along this L first only x grows and then only y, so the two differences add up to the path
    // length even round the corner: from (0.76, 0) to (2, 0.28) is 1.24 + 0.28 = 1.52.
    const float along = (b.x - a.x) + (b.y - a.y);  // path length between marks on this L
    EXPECT_NEAR(along, step, 1e-4f) << i;
  }
  EXPECT_NEAR(marks.back().x, 2, 1e-4f);  // the last ones run up the second leg

  // A thin line still gets marks big enough to read.
  line->startWidth = line->endWidth = 0.01f;
  EXPECT_GE(t->markSize(), 0.2f);
}

// An empty expected value means the line belongs to no walker. The table holds two shades of each
// colour, so matching one exact value per walker would not be enough, and a near-grey such as
// (0.5, 0.5, 0.52) must not pass as blue.
struct LineColourCase {
  fp::Color colour;
  std::optional<Color_Type> expected;
};

class LineColourTest : public ::testing::TestWithParam<LineColourCase> {};

TEST_P(LineColourTest, ALinesColourNamesItsWalker) {
  EXPECT_EQ(game::colourOfLine(GetParam().colour), GetParam().expected);
}

// Palette colours as drawn and halfway to white (hint lines); whites, greys and black are nobody's.
INSTANTIATE_TEST_SUITE_P(
    Palette, LineColourTest,
    ::testing::Values(LineColourCase{{0.235f, 0.702f, 0.443f, 1}, Color_Type::Green},
                      LineColourCase{{0.580f, 0.835f, 0.694f, 1}, Color_Type::Green},
                      LineColourCase{{0.239f, 0.482f, 0.878f, 1}, Color_Type::Blue},
                      LineColourCase{{0.582f, 0.715f, 0.933f, 1}, Color_Type::Blue},
                      LineColourCase{{0.933f, 0.373f, 0.655f, 1}, Color_Type::Pink},
                      LineColourCase{{0.963f, 0.655f, 0.810f, 1}, Color_Type::Pink},
                      LineColourCase{{0.961f, 0.773f, 0.094f, 1}, Color_Type::Yellow},
                      LineColourCase{{0.979f, 0.875f, 0.502f, 1}, Color_Type::Yellow},
                      LineColourCase{{1, 1, 1, 1}, std::nullopt}, LineColourCase{{0.5f, 0.5f, 0.52f, 1}, std::nullopt},
                      LineColourCase{{0, 0, 0, 1}, std::nullopt}));

// The colour word may be followed by a space or a hyphen. Other leading words give no colour, even
// on objects that are walkers' drawers.
TEST(ColourShapeTest, OnlyWalkerColoursAreNamedByTheirObjects) {
  EXPECT_EQ(game::colourOfName("Pink Drawer"), Color_Type::Pink);
  EXPECT_EQ(game::colourOfName("Yellow- Character 3"), Color_Type::Yellow);
  EXPECT_EQ(game::colourOfName("Thief Drawer"), std::nullopt);
  EXPECT_EQ(game::colourOfName("Obstacles Drawer"), std::nullopt);
  EXPECT_EQ(game::colourOfName("Hint 1"), std::nullopt);
}

}  // namespace

namespace {

// The menu's switch, pressed as a player would, and a level started afterwards.
TEST(ColourShapesSwitchTest, TheMenuSwitchStoresTheSettingAndTheNextLevelFollowsIt) {
  fp::test::GameWorld w;
  w.startScene("Menu", 2);
  fp::SceneObject* o = w.engine().findObject("Shapes Button");
  ASSERT_NE(o, nullptr);
  auto* image = o->getComponent<fp::Image>();
  auto* sw = w.engine().findObjectOfType<game::ColourShapesSwitch>();
  ASSERT_NE(sw, nullptr);
  EXPECT_TRUE(sw->shown());
  // The picture index runs opposite to the stored value: stored 0 is on and shows Button[1],
  // stored 1 is off and shows Button[0].
  EXPECT_EQ(image->sprite, sw->Button[1]);

  ASSERT_TRUE(o->getComponent<fp::Button>()->click());
  EXPECT_EQ(w.settings().getInt(game::kColourShapesKey), 1);
  EXPECT_EQ(image->sprite, sw->Button[0]);

  w.startLevel(1);
  game::Character* walker = w.drawer("Green")->Character.get();
  ASSERT_NE(walker, nullptr);
  for (size_t i = 0; i < walker->Player->childCount(); ++i)
    EXPECT_NE(walker->Player->child(i)->name(), game::kShapeBadgeName);

  w.startScene("Menu", 2);
  // The menu was loaded again, so the switch is looked up afresh instead of using the pointer from
  // the earlier scene.
  sw = w.engine().findObjectOfType<game::ColourShapesSwitch>();
  EXPECT_FALSE(sw->shown());  // shows what is stored
  ASSERT_TRUE(w.engine().findObject("Shapes Button")->getComponent<fp::Button>()->click());
  EXPECT_EQ(w.settings().getInt(game::kColourShapesKey), 0);
}

}  // namespace
