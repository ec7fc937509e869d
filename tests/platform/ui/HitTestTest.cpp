// Which object takes the pointer where several overlap: overlay canvases first, then canvas
// sorting order, then hierarchy order; inactive objects and raycastTarget false never take it.
#include <gtest/gtest.h>

#include "platform/ui/EventSystem.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;

struct HitCase {
  const char* what;
  fp::Vec2 canvasUnits;  // offset from the screen centre
  const char* expected;  // "" = nothing
};

class HitTestTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HitTestTest, TopmostTakerUnderThePointer) {
  UiFixture f(GetParam());
  auto* cam = f.makeCamera(9.6f);
  // Built in this order on purpose: the higher-sorting canvas comes first in the hierarchy.
  auto* high = f.makeCanvas("High", fp::RenderMode::ScreenSpaceCamera, cam, 5);
  auto* main = f.makeCanvas("Main", fp::RenderMode::ScreenSpaceCamera, cam, 0);
  auto* overlay = f.makeCanvas("Overlay", fp::RenderMode::ScreenSpaceOverlay, nullptr, -10);
  f.makeImage(&main->object(), "A", {0, 0}, {1080, 1920});
  auto* b = f.makeImage(&main->object(), "B", {0, 0}, {200, 200});
  f.makeImage(b, "G", {80, 80}, {50, 50});
  f.makeImage(&main->object(), "C", {0, 0}, {100, 100})->setActive(false);
  f.makeImage(&main->object(), "D", {0, 0}, {100, 100})->getComponent<fp::Image>()->raycastTarget = false;
  auto* e = f.makeImage(&main->object(), "Disabled", {0, -300}, {100, 100});
  e->getComponent<fp::Image>()->setEnabled(false);
  f.makeImage(&overlay->object(), "E", {-240, -660}, {100, 100});
  f.makeImage(&high->object(), "F", {300, 500}, {100, 100});
  auto* es = f.engine.createObject("EventSystem")->addComponent<fp::EventSystem>();
  f.engine.runFrame(1.0f / 60);

  const float sf = main->scaleFactor();
  const HitCase cases[] = {
      {"overlapping siblings: the later one", {0, 0}, "B"},
      {"a child is above its parent", {80, 80}, "G"},
      {"overlay above camera canvases despite lower order", {-240, -660}, "E"},
      {"higher canvas order above earlier hierarchy", {300, 500}, "F"},
      {"a disabled graphic lets the one below take it", {0, -300}, "A"},
      {"the big background elsewhere", {-440, -860}, "A"},
      {"outside every rect", {-600, 0}, ""},
  };
  for (const HitCase& c : cases) {
    fp::SceneObject* hit = es->raycast(UiFixture::pixelOf(c.canvasUnits, sf));
    EXPECT_EQ(hit ? hit->name() : std::string(), c.expected) << c.what << " on " << GetParam();
  }
  EXPECT_EQ(fp::EventSystem::current(), es);
}

INSTANTIATE_TEST_SUITE_P(Profiles, HitTestTest,
                         ::testing::Values("1080x1920", "1080x2400", "1536x2048", "720x1280", "480x800"));

}  // namespace
