// The draw list follows the tree from frame to frame (it is found again only when the tree
// changed): what is switched off, destroyed, moved under an inactive parent or newly made, and a
// sorting order changed without any change to the tree.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace {

using fp::render_test::kBlue;
using fp::render_test::kGreen;
using fp::render_test::kRed;
using fp::render_test::kYellow;

// One engine with a headless 200x200 renderer, a camera and a stack of sprites that each cover the
// frame, so the centre pixel takes the colour of the topmost layer drawn. The steps change this
// one scene through the pointers kept here.
struct Layers {
  fp::Engine engine;
  fp::RenderSystem* rs = nullptr;
  fp::SceneObject* group = nullptr;   // holds the green layer
  fp::SceneObject* hidden = nullptr;  // an inactive root
  fp::SpriteRenderer* red = nullptr;
  fp::SpriteRenderer* green = nullptr;
  fp::SpriteRenderer* blue = nullptr;
  // Null until the step that makes it, and not cleared when a later step destroys its object, so
  // no step after that may use it.
  fp::SpriteRenderer* yellow = nullptr;  // made by a step

  Layers() {
    fp::render_test::useDummyVideo();
    // The profile is set through a static call and outlives this fixture, hence the destructor
    // sets 1080x1920 again for whatever runs next.
    fp::Screen::setProfile(*fp::ScreenProfile::byName("200x200"));
    rs = engine.addSystem(fp::RenderSystem::create(fp::RenderSystem::Mode::Headless, 200, 200));
    auto* cam = engine.createObject("cam");
    cam->setTag("MainCamera");
    cam->addComponent<fp::Camera>()->orthographicSize = 1;
    red = layer("red", nullptr, kRed, 0);
    group = engine.createObject("group");
    green = layer("green", group, kGreen, 1);
    blue = layer("blue", nullptr, kBlue, 2);
    hidden = engine.createObject("hidden");
    hidden->setActive(false);
  }
  ~Layers() { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }

  // A null parent makes the layer a root. The colour tints a white image, so one file serves all
  // the layers.
  fp::SpriteRenderer* layer(const std::string& name, fp::SceneObject* parent, fp::Color c, int order) {
    auto* s = engine.createObject(name, parent)->addComponent<fp::SpriteRenderer>();
    s->sprite = fp::Sprite::loadFile(FP_TEST_DATA "/render/white.svg");
    s->size = {3, 3};  // covers the frame
    s->color = c;
    s->sortingOrder = order;
    return s;
  }
  [[nodiscard]] fp::Color centre() { return rs->renderer().readPixel(100, 100); }
};

// Steps add up: each starts from the scene the one before left, so their order matters.
struct Step {
  std::string what;
  std::function<void(Layers&)> apply;
  fp::Color top;
  // Covered layers count too: the first step expects 3 although blue hides red and green.
  int drawn;
};

TEST(DrawListTest, FollowsEveryChangeOfTheTreeAndOfTheOrder) {
  const std::vector<Step> steps = {
      {"as made", [](Layers&) {}, kBlue, 3},
      {"blue disabled", [](Layers& l) { l.blue->setEnabled(false); }, kGreen, 2},
      {"green's parent deactivated", [](Layers& l) { l.group->setActive(false); }, kRed, 1},
      {"both back",
       [](Layers& l) {
         l.group->setActive(true);
         l.blue->setEnabled(true);
       },
       kBlue, 3},
      {"blue sorted under the rest", [](Layers& l) { l.blue->sortingOrder = -1; }, kGreen, 3},
      {"red sorted over the rest", [](Layers& l) { l.red->sortingOrder = 4; }, kRed, 3},
      {"yellow made on top", [](Layers& l) { l.yellow = l.layer("yellow", l.group, kYellow, 5); }, kYellow, 4},
      {"yellow destroyed", [](Layers& l) { l.engine.destroy(&l.yellow->object()); }, kRed, 3},
      {"red moved under the inactive root", [](Layers& l) { l.red->object().setParent(l.hidden); }, kGreen, 2},
      {"red's component destroyed, root shown",
       [](Layers& l) {
         // Red still has order 4, so if it stayed in the list, showing its root would give a red
         // centre and 3 drawn instead of green and 2.
         l.engine.destroy(l.red);
         l.hidden->setActive(true);
       },
       kGreen, 2},
  };
  Layers l;
  ASSERT_TRUE(l.red->sprite);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.apply(l);
    l.engine.runFrame(1.0f / 60);
    // The count catches what the pixel cannot, such as a stale or missing layer underneath the top
    // one.
    EXPECT_EQ(l.rs->drawnLastFrame(), s.drawn);
    EXPECT_TRUE(fp::render_test::near(l.centre(), s.top));
  }
}

}  // namespace
