// The demo scene loaded from scenes/Demo.json and drawn headless at 1080 x 1920, checked by
// probes at places the scene's layout puts things (canvas units = pixels at this size; world
// (0, 0) is pixel (540, 960) with 100 pixels per unit).
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;

fp::Color bg() { return {0xd9 / 255.0f, 0xf2 / 255.0f, 0xc2 / 255.0f, 1}; }

bool same(fp::Color a, fp::Color b, float tol = 0.04f) {
  return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

class DemoSceneTest : public ::testing::Test {
 protected:
  DemoSceneTest() : f("1080x1920", true) {
    fp::registerUiComponents();
    fp::registerRenderComponents();
    loaded = f.engine.scenes().loadNow("Demo");
    f.engine.runFrame(1.0f / 60);
    if (const char* out = std::getenv("FP_DEMO_SCREENSHOT")) f.renderer->saveScreenshot(out);
  }
  fp::Color at(int x, int y) { return f.renderer->renderer().readPixel(x, y); }
  UiFixture f;
  bool loaded = false;
};

TEST_F(DemoSceneTest, EveryElementIsWhereTheLayoutPutsIt) {
  ASSERT_TRUE(loaded);
  struct Probe {
    const char* what;
    int x, y;
    bool background;  // expect the canvas background colour here
  };
  const Probe probes[] = {
      {"background left edge", 20, 700, true},
      {"top bar", 60, 1830, false},
      {"line on its first segment", 340, 1190, false},
      {"above the line", 340, 1230, true},
      {"house sprite", 240, 360, false},
      {"wheel, a filled quarter", 760, 440, false},
      {"wheel, the unfilled quarter", 920, 280, true},
      {"raw image", 140, 1660, false},
      {"overlay hint", 1000, 1660, false},
      {"right of the hint", 1070, 1660, true},
  };
  for (const Probe& p : probes) EXPECT_EQ(same(at(p.x, p.y), bg()), p.background) << p.what;

  // The line is green: its material colour.
  const fp::Color line = at(340, 1190);
  EXPECT_TRUE(same(line, {0x3c / 255.0f, 0xb3 / 255.0f, 0x71 / 255.0f, 1}, 0.06f));
  // Loading bar filled to 0.6 of x 140..940: fill up to about 620, empty track beyond.
  EXPECT_FALSE(same(at(300, 660), at(850, 660), 0.1f));
  EXPECT_GT(at(300, 660).g, at(300, 660).r);
  // Two gold stars and one empty one in the grid.
  EXPECT_TRUE(same(at(330, 1410), at(540, 1410)));
  EXPECT_FALSE(same(at(330, 1410), at(750, 1410), 0.1f));
  // The disabled button is the same art greyed out.
  const fp::Color on = at(120, 860), off = at(620, 860);
  EXPECT_GT(on.g - on.r, off.g - off.r + 0.1f) << "less saturated when disabled";
}

TEST_F(DemoSceneTest, ButtonsReactToInjectedTaps) {
  ASSERT_TRUE(loaded);
  auto* play = f.engine.findObject("Play Button")->getComponent<fp::Button>();
  auto* shop = f.engine.findObject("Shop Button")->getComponent<fp::Button>();
  int plays = 0, shops = 0;
  play->onClick.addListener([&] { ++plays; });
  shop->onClick.addListener([&] { ++shops; });
  for (fp::Vec2 p : {fp::Vec2{290, 860}, fp::Vec2{790, 860}}) {
    fp::Input::injectPointerDown(p);
    fp::Input::injectPointerUp(p);
    f.engine.runFrame(1.0f / 60);
  }
  EXPECT_EQ(plays, 1);
  EXPECT_EQ(shops, 0) << "the shop button is not interactable";
  EXPECT_EQ(f.engine.findObject("Title")->getComponent<fp::Text>()->text, "Level 3");
}

}  // namespace
