// The shipped Drawing Lab: each area's press reaches that area's drawer and no other, on the
// screens the game tests.
#include <string>

#include <gtest/gtest.h>

#include "game/drawers/DrawLine.h"
#include "game/drawers/DrawPath.h"
#include "game/drawers/LineDraw.h"
#include "game/drawers/PathCreator.h"
#include "game/level_play/Character.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "support/GameWorld.h"

namespace {

using fp::Vec2;

// The level is loaded afresh for each screen size, because the parameter becomes the screen option
// of the headless game that the fixture owns.
class DrawingLabTest : public ::testing::TestWithParam<const char*> {
 protected:
  DrawingLabTest() : w(options()) {}
  // Static because it runs while w is still being constructed; the test parameter is already set
  // by then.
  static app::HeadlessGame::Options options() {
    app::HeadlessGame::Options o;
    o.screen = GetParam();
    return o;
  }

  /// The screen pixel at the middle of a named object's rect.
  Vec2 middleOf(const std::string& name) {
    fp::SceneObject* o = w.engine().findObject(name);
    EXPECT_NE(o, nullptr) << name;
    auto* rt = o ? o->getComponent<fp::RectTransform>() : nullptr;
    if (!rt) return {};
    // Corners 0 and 2 are diagonal opposites, so their average is the centre: (-1, -2) and (3, 4)
    // give (1, 1). A missing object fails the expectation but does not stop the test; the zero
    // vector is returned instead.
    fp::Vec3 c[4];
    rt->getWorldCorners(c);
    return fp::Camera::main()->worldToScreenPoint({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0}).xy();
  }
  // Each pointer event gets a frame of its own so the drawers see it before the next one. With px
  // 150 the pointer makes 15 moves and lifts at 45 right and 150 up; with px 0 the loop is skipped
  // and the press is a tap.
  void dragUp(Vec2 from, float px) {
    fp::Input::injectPointerDown(from);
    w.frames(1);
    for (float y = 10; y <= px; y += 10) {
      fp::Input::injectPointerMove({from.x + y * 0.3f, from.y + y});
      w.frames(1);
    }
    fp::Input::injectPointerUp({from.x + px * 0.3f, from.y + px});
    w.frames(1);
  }

  fp::test::GameWorld w;
};

TEST_P(DrawingLabTest, APressInAnAreaReachesOnlyThatAreasDrawer) {
  ASSERT_TRUE(w.engine().scenes().loadNow("Drawing Lab"));
  w.frames(3);
  auto* drawPath = w.engine().findObjectOfType<game::DrawPath>();
  auto* drawLine = w.engine().findObjectOfType<game::DrawLine>();
  auto* lineDraw = w.engine().findObjectOfType<game::LineDraw>();
  auto* pathCreator = w.engine().findObjectOfType<game::PathCreator>();
  ASSERT_TRUE(drawPath && drawLine && lineDraw && pathCreator);
  ASSERT_NE(drawPath->Character.get(), nullptr);

  struct Case {
    const char* pressOn;
    int expected;  // which drawer takes it: 0 DrawPath, 1 DrawLine, 2 LineDraw, 3 PathCreator
  };
  for (Case c : {Case{"Walker Spot", 0}, Case{"DrawLine Area", 1}, Case{"LineDraw Area", 2}, Case{"Square", 3}}) {
    // Emptied before each press, since points left by the previous case would look as if this
    // press had reached several drawers.
    drawPath->listPoint.clear();
    drawLine->listPoint.clear();
    lineDraw->listPoint.clear();
    pathCreator->points.clear();
    dragUp(middleOf(c.pressOn), 150);
    const bool took[4] = {!drawPath->listPoint.empty(), !drawLine->listPoint.empty(), !lineDraw->listPoint.empty(),
                          !pathCreator->points.empty()};
    // Compares all four drawers, so a press that reaches a second drawer fails just as one that
    // misses its own.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(took[i], i == c.expected) << "press on " << c.pressOn << ", drawer " << i;
  }
  // What they recorded is shown as dots, one per point, and no more once a press clears them.
  fp::SceneObject* lab = w.engine().findObject("Drawing Lab");
  ASSERT_NE(lab, nullptr);
  // Counts active dots under direct children of the lab; a hidden dot adds nothing.
  auto shown = [&] {
    size_t n = 0;
    for (auto& holder : lab->children())
      if (holder->name() == "Recorded Points")
        for (auto& dot : holder->children()) n += dot->activeSelf();
    return n;
  };
  // Taken before the tap below, which empties the walker's list.
  const size_t walkerPoints = drawPath->Character->points.size();
  ASSERT_GE(walkerPoints, 2u);
  EXPECT_EQ(shown(), walkerPoints + drawLine->points.size() + pathCreator->points.size());
  dragUp(middleOf("Walker Spot"), 0);  // a tap: the walker's points are cleared
  EXPECT_TRUE(drawPath->Character->points.empty());
  EXPECT_EQ(shown(), drawLine->points.size() + pathCreator->points.size());
}

// Character 4 is the x, so "1080x1920" becomes "1080_1920"; this relies on a four-digit width.
INSTANTIATE_TEST_SUITE_P(Screens, DrawingLabTest, ::testing::Values("1080x1920", "1080x2400"),
                         [](const auto& info) { return std::string(info.param).replace(4, 1, "_"); });

}  // namespace
