// Screen profiles by name or size, and when injected pointer changes become visible.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"

namespace {

TEST(ScreenProfileTest, NamesAndSizes) {
  struct Case {
    const char* name;
    bool known;
    int width, height;
    fp::Rect safe;
  };
  // "notch" is a second name for the 1080x2400 profile. The zeros in the unknown rows are never
  // compared, because the loop moves on when there is no profile.
  const Case cases[] = {
      {"1080x1920", true, 1080, 1920, {0, 0, 1080, 1920}},
      {"1080x2400", true, 1080, 2400, {0, 60, 1080, 2230}},
      {"notch", true, 1080, 2400, {0, 60, 1080, 2230}},
      {"1536x2048", true, 1536, 2048, {0, 0, 1536, 2048}},
      {"720x1280", true, 720, 1280, {0, 0, 720, 1280}},
      {"480x800", true, 480, 800, {0, 0, 480, 800}},
      {"640x960", true, 640, 960, {0, 0, 640, 960}},
      {"640x", false, 0, 0, {}},
      {"x960", false, 0, 0, {}},
      {"640x960x2", false, 0, 0, {}},
      {"huge", false, 0, 0, {}},
      {"4x4", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    auto p = fp::ScreenProfile::byName(c.name);
    // An assert, so that a name wrongly accepted or refused stops the test before the size checks.
    ASSERT_EQ(p.has_value(), c.known) << c.name;
    if (!p) continue;
    EXPECT_EQ(p->width, c.width) << c.name;
    EXPECT_EQ(p->height, c.height) << c.name;
    EXPECT_EQ(p->safeArea, c.safe) << c.name;
  }
}

TEST(ScreenProfileTest, SettingAProfileMovesScreenAndCameras) {
  fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x2400"));
  EXPECT_EQ(fp::Screen::width(), 1080);
  EXPECT_EQ(fp::Screen::height(), 2400);
  EXPECT_LT(fp::Screen::safeArea().yMax(), 2400.0f) << "the notch is outside the safe area";
  // The camera takes its pixel size from the profile too, with no separate call to set it.
  EXPECT_EQ(fp::Camera::screenPixels(), (fp::Vec2{1080, 2400}));
  fp::Screen::setSleepTimeout(fp::Screen::kNeverSleep);
  EXPECT_EQ(fp::Screen::sleepTimeout(), fp::Screen::kNeverSleep);
  // The profile is static and outlives this test, so a common size is set again for the tests
  // after it.
  fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920"));
}

TEST(InputTest, InjectedChangesTakeEffectAtTheNextInputPhase) {
  // Input is static as well: events or a held pointer from an earlier test would show up in the
  // first checks.
  fp::Input::reset();
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::InputSystem>());
  fp::Input::injectPointerDown({10, 20});
  // An injected change waits until a frame runs the InputSystem, so nothing is visible yet.
  EXPECT_FALSE(fp::Input::pointerDown());
  EXPECT_FALSE(fp::Input::pointerHeld());
  engine.runFrame(1.0f / 60);
  EXPECT_TRUE(fp::Input::pointerDown());
  EXPECT_TRUE(fp::Input::pointerHeld());
  EXPECT_EQ(fp::Input::pointerPosition(), (fp::Vec2{10, 20}));

  // No new press comes in this frame: pointerDown falls back to false while pointerHeld stays true
  // until an up arrives.
  fp::Input::injectPointerMove({30, 40});
  engine.runFrame(1.0f / 60);
  EXPECT_FALSE(fp::Input::pointerDown()) << "down lasts one frame";
  EXPECT_TRUE(fp::Input::pointerHeld());
  EXPECT_EQ(fp::Input::pointerPosition(), (fp::Vec2{30, 40}));

  // Both edges fall in one frame, so pointerUp and pointerDown are true together. Held is true
  // because the down came last, and events() keeps the order of injection.
  fp::Input::injectPointerUp({35, 45});
  fp::Input::injectPointerDown({50, 60});  // a second tap in the same frame
  engine.runFrame(1.0f / 60);
  EXPECT_TRUE(fp::Input::pointerUp());
  EXPECT_TRUE(fp::Input::pointerDown());
  EXPECT_TRUE(fp::Input::pointerHeld());
  ASSERT_EQ(fp::Input::events().size(), 2u);
  EXPECT_EQ(fp::Input::events()[0].kind, fp::PointerEvent::Kind::Up);

  // A frame with nothing injected empties the event list and clears the up edge.
  engine.runFrame(1.0f / 60);
  EXPECT_TRUE(fp::Input::events().empty());
  EXPECT_FALSE(fp::Input::pointerUp());
}

}  // namespace
