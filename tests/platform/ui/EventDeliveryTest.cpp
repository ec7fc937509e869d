// Pointer down, drag, up and click delivery: bubbling to the nearest handler, drag and up to
// the object that got the press, clicks only when down and up land on the same receiver.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;
using Strings = std::vector<std::string>;

// Injects pointer input at canvas points turned into pixels, runs engine frames and compares one
// shared log of what was delivered. The fixture stacks a full-screen background, a drawer with a
// child handle and a button; the drawer's recorder and the button's listener write to the same
// log, so it shows order as well as presence. Input has to be injected before the frame that
// delivers it, and the log keeps growing until a test clears it.
class EventDeliveryTest : public ::testing::Test {
 protected:
  EventDeliveryTest() {
    auto* cam = f.makeCamera(9.6f);
    canvas = f.makeCanvas("Canvas", fp::RenderMode::ScreenSpaceCamera, cam);
    background = f.makeImage(&canvas->object(), "Background", {0, 0}, {1080, 1920});
    drawer = f.makeImage(&canvas->object(), "Drawer", {0, -400}, {400, 400});
    // A press at (0, -400) lands on the handle, which covers the drawer's centre, so what this
    // recorder logs from there has bubbled up from the child.
    f.record(drawer);
    handle = f.makeImage(drawer, "Handle", {0, 0}, {100, 100});  // no handlers of its own
    buttonObject = f.makeImage(&canvas->object(), "Button", {0, 400}, {300, 120});
    button = buttonObject->addComponent<fp::Button>();
    button->onClick.addListener([this] { f.log.push_back("onClick"); });
    f.engine.createObject("EventSystem")->addComponent<fp::EventSystem>();
    f.engine.runFrame(dt);
  }
  fp::Vec2 px(fp::Vec2 units) const { return UiFixture::pixelOf(units, canvas->scaleFactor()); }

  static constexpr float dt = 1.0f / 60;
  UiFixture f;
  fp::Canvas* canvas;
  fp::SceneObject *background, *drawer, *handle, *buttonObject;
  fp::Button* button;
};

TEST_F(EventDeliveryTest, PressOnChildBubblesToParentAndDragFollowsEachFrame) {
  fp::Input::injectPointerDown(px({0, -400}));
  EXPECT_TRUE(f.log.empty()) << "injected input waits for the next frame's input phase";
  f.engine.runFrame(dt);
  EXPECT_EQ(f.log, (Strings{"down:Drawer"}));

  fp::Input::injectPointerMove(px({10, -400}));
  fp::Input::injectPointerMove(px({20, -400}));  // two moves in one frame: one drag at the last point
  f.engine.runFrame(dt);
  f.engine.runFrame(dt);  // no movement: no drag
  fp::Input::injectPointerMove(px({0, 500}));  // dragged far outside the drawer: still the drawer
  f.engine.runFrame(dt);
  fp::Input::injectPointerUp(px({0, 500}));
  f.engine.runFrame(dt);

  // Cuts to whole pixels just as the recorder does. At scale 1 on 1080 x 1920, {20, -400} is pixel
  // (560, 560).
  const auto at = [&](fp::Vec2 u) {
    fp::Vec2 p = px(u);
    return "drag:Drawer@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
  };
  EXPECT_EQ(f.log, (Strings{"down:Drawer", at({20, -400}), at({0, 500}), "up:Drawer"}))
      << "released on the button: no click for the drawer and none for the button";
}

TEST_F(EventDeliveryTest, ClickNeedsDownAndUpOnTheSameButton) {
  struct Case {
    const char* what;
    fp::Vec2 down, up;
    bool interactable;
    Strings expected;
  };
  // The button covers x -150..150 and y 340..460, so {10, 410} is a different point on the same
  // receiver and still makes a click.
  const Case cases[] = {
      {"down and up on it", {0, 400}, {10, 410}, true, {"onClick"}},
      {"released off it", {0, 400}, {0, 0}, true, {}},
      {"pressed elsewhere, released on it", {0, 0}, {0, 400}, true, {}},
      {"not interactable", {0, 400}, {0, 400}, false, {}},
  };
  for (const Case& c : cases) {
    f.log.clear();
    button->setInteractable(c.interactable);
    fp::Input::injectPointerDown(px(c.down));
    f.engine.runFrame(dt);
    fp::Input::injectPointerUp(px(c.up));
    f.engine.runFrame(dt);
    EXPECT_EQ(f.log, c.expected) << c.what;
  }
}

TEST_F(EventDeliveryTest, DownAndUpInOneFrameStillClick) {
  fp::Input::injectPointerDown(px({0, 400}));
  // Both events wait for the same input phase, and the press must be handled first or the release
  // has no receiver to match.
  fp::Input::injectPointerUp(px({0, 400}));
  f.engine.runFrame(dt);
  EXPECT_EQ(f.log, (Strings{"onClick"}));
  EXPECT_EQ(fp::EventSystem::current()->selectedObject(), buttonObject);
}

TEST_F(EventDeliveryTest, InactiveOrPassThroughObjectsNeverTakeThePointer) {
  // The handle is switched off too: it lies on top, and a press on it would still bubble to the
  // drawer.
  handle->getComponent<fp::Image>()->raycastTarget = false;
  drawer->getComponent<fp::Image>()->raycastTarget = false;
  fp::Input::injectPointerDown(px({0, -400}));
  fp::Input::injectPointerUp(px({0, -400}));
  f.engine.runFrame(dt);
  EXPECT_TRUE(f.log.empty()) << "the press falls through to the background, which has no handler";

  drawer->getComponent<fp::Image>()->raycastTarget = true;
  drawer->setActive(false);
  fp::Input::injectPointerDown(px({0, -400}));
  f.engine.runFrame(dt);
  EXPECT_TRUE(f.log.empty());
}

TEST_F(EventDeliveryTest, ReceiverDestroyedMidPressGetsNothingMore) {
  fp::Input::injectPointerDown(px({0, -400}));
  f.engine.runFrame(dt);
  // The press is still held here, and the later move and release fall on a point the drawer used
  // to cover.
  f.engine.destroy(drawer);
  f.engine.runFrame(dt);
  fp::Input::injectPointerMove(px({0, -300}));
  fp::Input::injectPointerUp(px({0, -300}));
  f.engine.runFrame(dt);
  EXPECT_EQ(f.log, (Strings{"down:Drawer"}));
}

TEST_F(EventDeliveryTest, ListenersCanBeRemovedById) {
  int second = 0;
  // click() needs no pointer and no frame. The first call reaches both listeners, the second only
  // the fixture's and the third none, hence second == 1 and two log lines.
  const int id = button->onClick.addListener([&] { ++second; });
  button->click();
  button->onClick.removeListener(id);
  button->click();
  button->onClick.removeAllListeners();
  button->click();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(f.log, (Strings{"onClick", "onClick"}));
}

TEST_F(EventDeliveryTest, EveryEnabledHandlerOfTheObjectHearsHoweverMany) {
  // Six handlers on the drawer, more than are listed inline; the last one and a middle one disabled.
  std::vector<Recorder*> recorders{drawer->getComponent<Recorder>()};
  // Index 0 is the fixture's own recorder, so with 2 and 5 off, four of the six hear the press.
  for (int i = 0; i < 5; ++i) recorders.push_back(f.record(drawer));
  recorders[2]->setEnabled(false);
  recorders[5]->setEnabled(false);
  fp::Input::injectPointerDown(px({0, -400}));
  f.engine.runFrame(dt);
  EXPECT_EQ(f.log, (Strings(4, "down:Drawer")));
  // Enabled between press and release, this one hears the release although it missed the press:
  // five up lines.
  recorders[5]->setEnabled(true);
  fp::Input::injectPointerUp(px({0, -400}));
  f.engine.runFrame(dt);
  EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "up:Drawer"), 5);
}

}  // namespace
