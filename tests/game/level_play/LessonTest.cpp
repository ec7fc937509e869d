// The first levels' lessons, on a test level that carries both parts: the hand draws the way
// (rest, the legs in turn, rest, again) with its trail until the first press; the line of advice
// stays until the walkers set off; neither shows once the level has been won. Then the shipped
// levels 1 and 2 are checked to carry theirs.
#include <gtest/gtest.h>

#include "game/level_play/GameManager.h"
#include "game/level_play/Lesson.h"
#include "platform/input/Input.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/RectTransform.h"
#include "support/GameWorld.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

game::Lesson* lesson(fp::test::GameWorld& w) { return w.engine().findObjectOfType<game::Lesson>(); }
fp::Vec2 handPosition(game::Lesson& l) { return l.Hand->getComponent<fp::RectTransform>()->anchoredPosition(); }

struct HandCase {
  float t;
  fp::Vec2 at;
};

// Route (0,-420) -> (200,-420) -> (200,380) at 500 units a second, resting 0.5 s at each end.
TEST(LessonTest, TheHandRestsThenDrawsEachLegInTurnThenRests) {
  RuleLevel w("lesson");
  game::Lesson* l = lesson(w);
  ASSERT_TRUE(l);
  EXPECT_FLOAT_EQ(l->passSeconds(), 0.5f + 1000 / 500.0f + 0.5f);
  for (const HandCase& c : {HandCase{0, {0, -420}}, HandCase{0.5f, {0, -420}}, HandCase{0.7f, {100, -420}},
                            HandCase{0.9f, {200, -420}}, HandCase{1.3f, {200, -220}}, HandCase{2.5f, {200, 380}},
                            HandCase{2.9f, {200, 380}}}) {
    const fp::Vec2 p = l->handAt(c.t);
    EXPECT_NEAR(p.x, c.at.x, 0.5f) << "t " << c.t;
    EXPECT_NEAR(p.y, c.at.y, 0.5f) << "t " << c.t;
  }
}

TEST(LessonTest, UntilTheFirstPressTheHandGoesRoundWithItsTrailAndThenIsGone) {
  RuleLevel w("lesson");
  game::Lesson* l = lesson(w);
  ASSERT_TRUE(l && l->Hand && l->Trail && l->Prompt);
  EXPECT_TRUE(l->Hand->activeInHierarchy());
  EXPECT_TRUE(l->Prompt->activeInHierarchy());
  w.seconds(1.3);  // on the second leg
  const fp::Vec2 mid = handPosition(*l);
  EXPECT_NEAR(mid.x, 200, 1);
  EXPECT_GT(mid.y, -420 + 50);
  // The trail runs from the walker round the corner to the fingertip.
  fp::LineRenderer& trail = *l->Trail;
  ASSERT_EQ(trail.positionCount(), 3);
  EXPECT_NEAR(trail.positions[1].x, 200, 1e-3);
  EXPECT_NEAR(trail.positions[2].y, mid.y, 1e-3);
  w.seconds(l->passSeconds());  // a whole pass later it is on the same spot again
  EXPECT_NEAR(handPosition(*l).y, mid.y, 12);

  fp::Input::injectPointerDown({10, 10});  // anywhere: the player takes over
  w.frames(1);
  EXPECT_FALSE(l->Hand->activeInHierarchy());
  EXPECT_FALSE(l->Trail->object().activeInHierarchy());
  EXPECT_TRUE(l->Prompt->activeInHierarchy()) << "the advice stays while the paths are drawn";
  fp::Input::injectPointerUp({10, 10});
  w.frames(1);
  w.seconds(3);
  EXPECT_FALSE(l->Hand->activeInHierarchy()) << "back after a release";
}

TEST(LessonTest, TheAdviceGoesWhenTheWalkersSetOff) {
  RuleLevel w("lesson");
  game::Lesson* l = lesson(w);
  ASSERT_TRUE(l && l->Prompt);
  w.drag({{0, -420}, {0, 0}, {0, 410}});
  w.frames(3);
  EXPECT_FALSE(l->Prompt->activeInHierarchy());
}

TEST(LessonTest, AWonLevelTeachesNothingAgain) {
  RuleLevel w("lesson");
  w.settings().setInt("Unlock_Levels", 1);  // level 1 has been won
  w.startLevel(1, 1);
  game::Lesson* l = lesson(w);
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->learned());
  EXPECT_FALSE(l->Hand->activeInHierarchy());
  EXPECT_FALSE(l->Trail->object().activeInHierarchy());
  EXPECT_FALSE(l->Prompt->activeInHierarchy());
  // Another level's lesson is still due.
  l->Level_No = 1;
  EXPECT_FALSE(l->learned());
}

// Validation of the shipped content: level 1 draws its walker's way home, level 2 gives the advice.
TEST(LessonTest, TheShippedFirstLevelsCarryTheirLessons) {
  fp::test::GameWorld w;
  w.startLevel(1);
  game::Lesson* first = lesson(w);
  ASSERT_TRUE(first && first->Hand && !first->Route.empty());
  EXPECT_EQ(first->Level_No, 0);
  EXPECT_TRUE(first->Hand->activeInHierarchy());
  w.startLevel(2);
  game::Lesson* second = lesson(w);
  ASSERT_TRUE(second && second->Prompt);
  EXPECT_EQ(second->Level_No, 1);
  EXPECT_TRUE(second->Prompt->activeInHierarchy());
  w.startLevel(3);
  EXPECT_EQ(lesson(w), nullptr);
}

}  // namespace
