// Images, raw images, texts and buttons drawn through the render system, checked by probes.
// 400 x 400 screen, overlay canvas with scale 1: canvas (0, 0) is pixel (200, 200).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "UiTestSupport.h"

namespace {

using namespace ui_test;

// Renders small scenes headlessly and reads single pixels back to see what was drawn. Each test
// builds its objects on the fixture's canvas, changes them, then calls frame(), which runs one
// engine frame and hands out the renderer to probe; a change made after that call shows only in
// the next frame. Most graphics use the plain white sprite, so the pixel read is the image's own
// colour and tint over the camera's black background.
bool near(fp::Color a, fp::Color b) {
  return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f && std::abs(a.b - b.b) < 0.03f;
}

// Black sums to 0, so one channel above 0.3 is enough to count as drawn, while very faint edge
// pixels count as dark. Alpha is ignored.
bool lit(fp::Renderer& r, int x, int y) {
  const fp::Color c = r.readPixel(x, y);
  return c.r + c.g + c.b > 0.3f;
}

class ImageRenderTest : public ::testing::Test {
 protected:
  ImageRenderTest() : f("400x400", true) {
    f.makeCamera(2);
    // The reference size equals the screen, so one canvas unit is one pixel and the probes can be
    // worked out by hand.
    canvas = f.makeCanvas("Canvas", fp::RenderMode::ScreenSpaceOverlay, nullptr, 0, {400, 400});
    std::string error;
    white = fp::loadSpriteAsset(f.engine.resources(), "Art/UI/white", error);
    // A fatal ASSERT cannot be used in a constructor, so a failed load is reported here and the
    // test body still runs.
    EXPECT_TRUE(white) << error;
  }
  // The screen profile is static and outlives the fixture, so it is put back for tests that run
  // later in the process.
  ~ImageRenderTest() override { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }
  fp::Renderer& frame() {
    f.engine.runFrame(1.0f / 60);
    return f.renderer->renderer();
  }
  UiFixture f;
  fp::Canvas* canvas;
  std::shared_ptr<fp::Sprite> white;
};

TEST_F(ImageRenderTest, FillAmountShowsTheRightPart) {
  // A 200 x 100 image centred: pixels x 100..300, y 150..250.
  auto* o = f.makeImage(&canvas->object(), "Bar", {0, 0}, {200, 100});
  auto* img = o->getComponent<fp::Image>();
  img->sprite = white;
  img->type = fp::ImageType::Filled;
  struct Probe {
    int x, y;
    bool lit;
  };
  struct Case {
    const char* what;
    fp::ImageFillMethod method;
    int origin;
    float amount;
    std::vector<Probe> probes;
  };
  // Probes sit close to each side of the expected edge. A quarter of 200 pixels is 50, so the left
  // fill ends at x = 150 (145 lit, 160 dark) and the right one starts at 250 (240 dark, 260 lit).
  // Half of the height ends at y = 200, counted from the bottom.
  const Case cases[] = {
      {"left quarter", fp::ImageFillMethod::Horizontal, 0, 0.25f, {{110, 200, true}, {145, 200, true}, {160, 200, false}, {290, 200, false}}},
      {"right quarter", fp::ImageFillMethod::Horizontal, 1, 0.25f, {{110, 200, false}, {240, 200, false}, {260, 200, true}, {290, 200, true}}},
      {"bottom half", fp::ImageFillMethod::Vertical, 0, 0.5f, {{200, 160, true}, {200, 195, true}, {200, 205, false}, {200, 240, false}}},
      {"full", fp::ImageFillMethod::Horizontal, 0, 1.0f, {{105, 155, true}, {295, 245, true}, {95, 200, false}, {200, 255, false}}},
      {"empty", fp::ImageFillMethod::Horizontal, 0, 0.0f, {{105, 200, false}, {200, 200, false}, {295, 200, false}}},
      {"radial half", fp::ImageFillMethod::Radial360, 0, 0.5f, {{120, 200, true}, {280, 200, false}}},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->setFillAmount(c.amount);
    auto& r = frame();
    for (const Probe& p : c.probes) EXPECT_EQ(lit(r, p.x, p.y), p.lit) << c.what << " at " << p.x << "," << p.y;
  }
  img->setFillAmount(1.7f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->setFillAmount(-0.2f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
}

TEST_F(ImageRenderTest, ColourNativeSizeAndPreserveAspect) {
  std::string error;
  auto button = fp::loadSpriteAsset(f.engine.resources(), "Art/UI/button", error);
  ASSERT_TRUE(button) << error;
  // Centre (100, 300) and half size 25 put the right edge at x = 125, so the probe at 130 is just
  // outside.
  auto* o = f.makeImage(&canvas->object(), "Red", {-100, 100}, {50, 50}, {1, 0, 0, 1});
  o->getComponent<fp::Image>()->sprite = white;
  auto* n = f.makeImage(&canvas->object(), "Native", {0, -100}, {10, 10});
  auto* ni = n->getComponent<fp::Image>();
  ni->sprite = button;
  ni->setNativeSize();
  EXPECT_EQ(n->getComponent<fp::RectTransform>()->size(), button->nativeSize());
  auto& r = frame();
  EXPECT_TRUE(near(r.readPixel(100, 300), {1, 0, 0, 1}));
  EXPECT_FALSE(lit(r, 130, 300));

  // A 420 x 140 button fitted into a 100 x 100 square keeps its shape: about 100 x 33, centred.
  ni->preserveAspect = true;
  // The width limits the fit: 100 / 420 of 140 is about 33, so the art spans y 83..117. The probes
  // at 70 and 130 are inside the rect, which spans 50..150, but outside the art.
  n->getComponent<fp::RectTransform>()->setSizeDelta({100, 100});
  auto& r2 = frame();
  EXPECT_TRUE(lit(r2, 200, 100));
  EXPECT_FALSE(lit(r2, 200, 100 + 30)) << "above the fitted art";
  EXPECT_FALSE(lit(r2, 200, 100 - 30)) << "below the fitted art";
}

TEST_F(ImageRenderTest, DisabledButtonIsGreyed) {
  auto* o = f.makeImage(&canvas->object(), "Button", {0, 0}, {100, 100}, {0, 1, 0, 1});
  o->getComponent<fp::Image>()->sprite = white;
  auto* b = o->addComponent<fp::Button>();
  const fp::Color on = frame().readPixel(200, 200);
  b->setInteractable(false);
  // The same pixel is read before, during and after disabling, so only the button's tint can
  // explain the difference.
  const fp::Color off = frame().readPixel(200, 200);
  EXPECT_GT(on.g, 0.95f);
  EXPECT_LT(off.g, 0.7f) << "the disabled tint darkens and fades the graphic";
  EXPECT_EQ(o->getComponent<fp::Image>()->color, (fp::Color{0, 1, 0, 1})) << "its own colour is kept";
  b->setInteractable(true);
  EXPECT_GT(frame().readPixel(200, 200).g, 0.95f);
}

TEST_F(ImageRenderTest, TextAndRawImage) {
  auto* t = f.engine.createObject("Label", &canvas->object());
  auto* rt = t->addComponent<fp::RectTransform>();
  rt->setSizeDelta({300, 80});
  rt->setAnchoredPosition({0, 100});  // pixels x 50..350, y 260..340
  auto* text = t->addComponent<fp::Text>();
  text->setText("Level 3");
  text->fontSize = 60;
  text->alignment = fp::TextAnchor::MiddleLeft;
  text->color = {1, 1, 1, 1};

  std::vector<std::uint8_t> blue(4 * 4 * 4);
  // Four bytes a pixel in red, green, blue, alpha order; the rest stay zero, which makes an opaque
  // blue.
  for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
  auto* ri = f.engine.createObject("Raw", &canvas->object());
  ri->addComponent<fp::RectTransform>()->setSizeDelta({40, 40});
  ri->getComponent<fp::RectTransform>()->setAnchoredPosition({0, -120});
  ri->addComponent<fp::RawImage>()->setTexture(fp::Texture::fromPixels(4, 4, blue));

  auto& r = frame();
  // Splits the label at x = 300: left-aligned text leaves its slack on the right, so the last 50
  // columns must stay dark.
  int litLeft = 0, litRight = 0;
  for (int x = 50; x < 350; ++x)
    for (int y = 262; y < 338; y += 2) (x < 300 ? litLeft : litRight) += lit(r, x, y);
  EXPECT_GT(litLeft, 100) << "left-aligned text starts at the left edge";
  EXPECT_EQ(litRight, 0);
  // The raw image is centred on (200, 80) and reaches y = 100, so the probe at 120 lies above it.
  EXPECT_TRUE(near(r.readPixel(200, 80), {0, 0, 1, 1}));
  EXPECT_FALSE(lit(r, 200, 120));
}

}  // namespace

namespace {

TEST_F(ImageRenderTest, FadingThroughTheTweenInterfaceHidesTheImage) {
  auto* o = f.makeImage(&canvas->object(), "Fading", {0, 0}, {100, 100}, {1, 1, 1, 1});
  o->getComponent<fp::Image>()->sprite = white;
  // The cast goes through the interface, so it also checks that an image can be faded by code that
  // knows only Fadeable.
  fp::Fadeable* fade = dynamic_cast<fp::Fadeable*>(o->getComponent<fp::Image>());
  ASSERT_NE(fade, nullptr);
  fade->setAlpha(0.5f);
  EXPECT_NEAR(frame().readPixel(200, 200).r, 0.5f, 0.03f) << "half of white over black";
  fade->setAlpha(0);
  EXPECT_FALSE(lit(frame(), 200, 200));
  EXPECT_EQ(o->getComponent<fp::Image>()->color.r, 1.0f) << "the colour itself is kept";
}

}  // namespace
