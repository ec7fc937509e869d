/*
 * Checks the two components that fit the interface to a device: one sets the canvas scaler's
 * width-or-height match from the screen's pixel size, the other anchors a panel to the safe part
 * of the screen. A test selects a screen profile, builds its objects in a bare engine, runs a
 * frame and reads the scaler or the anchors. The selected profile is shared by the whole process,
 * so the fixture puts 1080x1920 back after each test.
 */
#include <gtest/gtest.h>

#include "game/app_shell/CanvasAdjust.h"
#include "game/app_shell/SafeArea.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/input/ScreenProfile.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {

class ScreenFittingTest : public ::testing::Test {
 protected:
  // Members are destroyed after this body, so the engine goes down with the default profile
  // already in place.
  ~ScreenFittingTest() override { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }
  // `name` must be a profile that byName knows, as the result is dereferenced at once.
  static void screen(const char* name) { fp::Screen::setProfile(*fp::ScreenProfile::byName(name)); }
  fp::Engine engine;
};

struct MatchCase {
  const char* screen;
  bool ios, other;
  float match;  // Min = 0.1, Max = 0.9, Other_val = 0.5
};

class CanvasAdjustRules : public ScreenFittingTest, public ::testing::WithParamInterface<MatchCase> {};

TEST_P(CanvasAdjustRules, TheScalerMatchesByTheScreensPixelSize) {
  const MatchCase& c = GetParam();
  screen(c.screen);
  fp::SceneObject* o = engine.createObject("Canvas");
  // Kept inactive until the fields are set, so the component cannot wake with its default values.
  o->setActive(false);
  auto* scaler = o->addComponent<fp::CanvasScaler>();
  auto* adjust = o->addComponent<game::CanvasAdjust>();
  adjust->Min = 0.1f;
  adjust->Max = 0.9f;
  adjust->Other_val = 0.5f;
  adjust->IOs = c.ios;
  adjust->Other = c.other;
  o->setActive(true);
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, c.match) << c.screen;
}

// With ios false only the height counts; with ios true, Max takes a height above 2000 and a width
// above 1500. The rows at 800, 2000 and 1500 sit right on the limits, so they fail if a strict
// comparison becomes an inclusive one.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasAdjustRules,
                         ::testing::Values(MatchCase{"720x1280", false, false, 0.9f},  // above 800 high: Max
                                           MatchCase{"480x800", false, false, 0.1f},   // 800 or less: Min
                                           MatchCase{"1536x2048", true, false, 0.9f},  // tall and wide: Max
                                           MatchCase{"1536x2048", true, true, 0.9f},
                                           MatchCase{"1080x2400", true, false, 0.1f},  // tall but narrow: Min
                                           MatchCase{"1080x1920", true, true, 0.1f},   // Other, above 800: Min
                                           MatchCase{"480x800", true, true, 0.5f},     // Other, 800 or less: Other_val
                                           MatchCase{"480x800", true, false, 0.1f},    // no Other: Min
                                           MatchCase{"1600x2000", true, false, 0.1f},  // 2000 is not above 2000
                                           MatchCase{"1500x2100", true, false, 0.1f}));  // 1500 is not above 1500

// Min keeps its default here, and 1080x1920 gives 0. Then 2048 is above 2000 and 1536 above 1500,
// so the same live component moves to Max, which is 1.
TEST_F(ScreenFittingTest, CanvasAdjustFollowsAChangeOfScreenAtTheNextFrame) {
  screen("1080x1920");
  fp::SceneObject* o = engine.createObject("Canvas");
  auto* scaler = o->addComponent<fp::CanvasScaler>();
  auto* adjust = o->addComponent<game::CanvasAdjust>();
  adjust->IOs = true;
  adjust->Max = 1;
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0);
  screen("1536x2048");
  engine.runFrames(1);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1);
}

// The rect is added before SafeArea, so it is there from the component's first moment. The
// returned pointer is good only while the engine lives.
fp::RectTransform* safePanel(fp::Engine& engine) {
  fp::SceneObject* canvas = engine.createObject("Canvas");
  canvas->addComponent<fp::RectTransform>();
  fp::SceneObject* panel = engine.createObject("Panel", canvas);
  auto* r = panel->addComponent<fp::RectTransform>();
  panel->addComponent<game::SafeArea>();
  return r;
}

// Anchors are fractions of the screen, counted from the bottom: 80 / 2340 = 0.0342 and (80 + 2180)
// / 2340 = 0.9658. The full width is safe, hence 0 and 1.
TEST_F(ScreenFittingTest, SafeAreaAnchorsThePanelToTheSafePartOfTheScreen) {
  fp::ScreenProfile p = *fp::ScreenProfile::byName("1080x2340");
  p.safeArea = {0, 80, 1080, 2180};
  fp::Screen::setProfile(p);
  fp::RectTransform* r = safePanel(engine);
  engine.runFrames(1);
  EXPECT_NEAR(r->anchorMin().x, 0, 1e-4);
  EXPECT_NEAR(r->anchorMin().y, 0.0342, 1e-4);
  EXPECT_NEAR(r->anchorMax().x, 1, 1e-4);
  EXPECT_NEAR(r->anchorMax().y, 0.9658, 1e-4);
}

TEST_F(ScreenFittingTest, SafeAreaOnTheNotchedProfileKeepsClearOfTheNotchAndTheGestureBar) {
  screen("1080x2400");  // 110 px notch at the top, 60 px bar at the bottom
  fp::RectTransform* r = safePanel(engine);
  engine.runFrames(1);
  // The top edge is 2400 - 110 = 2290, so the anchors run from 0.025 to about 0.954.
  EXPECT_NEAR(r->anchorMin().y, 60.0 / 2400, 1e-5);
  EXPECT_NEAR(r->anchorMax().y, 2290.0 / 2400, 1e-5);
  screen("1080x1920");  // no notch: the whole screen
  engine.runFrames(1);
  EXPECT_NEAR(r->anchorMin().y, 0, 1e-6);
  EXPECT_NEAR(r->anchorMax().y, 1, 1e-6);
}

}  // namespace
