#include "RenderTestSupport.h"

namespace fp {
namespace {

using namespace render_test;

void drawScene(Renderer& r, const Sprite& sprite) {
  r.beginFrame({0.1f, 0.2f, 0.3f, 1});
  r.drawSprite(sprite, Affine2D::trs({100, 90}, 0.4f, {-1, 1}), sprite.nativeSize());
  const Vec2 line[] = {{20, 20}, {180, 40}, {120, 170}};
  r.drawPolyline(line, 10, 4, kWhite, kRed, 6);
  r.drawRect(Affine2D::translation({10, 150}), {40, 30}, {0, 0}, kYellow, {FillMethod::Radial360, 0.6f});
}

TEST(Window, ShowsTheSamePixelsAsHeadless) {
  useDummyVideo();
  std::string error;
  auto window = Renderer::createWindow("render test", 200, 200, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_TRUE(window->isWindowed());
  auto headless = Renderer::createHeadless(200, 200);
  auto sprite = quadrants();
  drawScene(*window, *sprite);
  drawScene(*headless, *sprite);
  window->endFrame();
  headless->endFrame();
  for (int y = 0; y < 200; y += 3)
    for (int x = 0; x < 200; x += 3)
      ASSERT_EQ(window->readPixel(x, y), headless->readPixel(x, y)) << "at " << x << "," << y;
}

TEST(Window, WindowPointsMapToLogicalPixelsWithYUp) {
  useDummyVideo();
  std::string error;
  auto window = Renderer::createWindow("render test", 1080, 1920, &error);
  ASSERT_TRUE(window) << error;
  const Vec2 topLeft = window->windowToLogical({0, 0});
  // The window is scaled to fit the desktop, so its top-left corner maps to the frame's top left.
  EXPECT_NEAR(topLeft.x, 0, 2);
  EXPECT_NEAR(topLeft.y, 1920, 2);
  auto headless = Renderer::createHeadless(100, 50);
  EXPECT_EQ(headless->windowToLogical({10, 5}), (Vec2{10, 45}));
}

TEST(Window, NoDisplayGivesNullAndAPlainMessage) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  auto window = Renderer::createWindow("render test", 200, 200, &error);
  EXPECT_FALSE(window);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace fp
