#include <SDL.h>

#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/WindowPresenter.h"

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

TEST(Window, PresentPathFollowsTheSettingElseTheGpu) {
  using Path = WindowPresenter::Path;
  struct Case {
    const char* setting;
    bool gpu;
    Path path;
  };
  const Case cases[] = {{nullptr, true, Path::Accelerated}, {nullptr, false, Path::WindowSurface},
                        {"", false, Path::WindowSurface},   {"gpu", false, Path::Accelerated},
                        {"surface", true, Path::WindowSurface}, {"other", true, Path::Accelerated}};
  for (const Case& c : cases)
    EXPECT_EQ(WindowPresenter::choosePath(c.setting, c.gpu), c.path) << (c.setting ? c.setting : "unset") << " " << c.gpu;
}

// Both paths open, show the frame and map the pointer alike (the dummy driver has both).
TEST(Window, EachPresentPathShowsTheFrame) {
  useDummyVideo();
  const char* previous = std::getenv("FP_PRESENT");
  const std::string saved = previous ? previous : "";
  for (const char* setting : {"surface", "gpu"}) {
    SCOPED_TRACE(setting);
    setenv("FP_PRESENT", setting, 1);
    std::string error;
    auto window = Renderer::createWindow("render test", 200, 120, &error);
    ASSERT_TRUE(window) << error;
    window->beginFrame(kBlack);
    window->drawRect(Affine2D::identity(), {200, 120}, {0, 0}, kRed);
    window->endFrame();
    const Vec2 corner = window->windowToLogical({0, 0});
    EXPECT_NEAR(corner.x, 0, 2);
    EXPECT_NEAR(corner.y, 120, 2);
    if (std::string(setting) == "surface") {
      SDL_Surface* screen = nullptr;
      for (Uint32 id = 1; id < 64 && !screen; ++id)
        if (SDL_Window* win = SDL_GetWindowFromID(id)) screen = SDL_GetWindowSurface(win);
      ASSERT_TRUE(screen);
      Uint8 r = 0, g = 0, b = 0;
      const Uint32 centre = static_cast<const Uint32*>(screen->pixels)[(screen->h / 2) * (screen->pitch / 4) + screen->w / 2];
      SDL_GetRGB(centre, screen->format, &r, &g, &b);
      EXPECT_EQ(r, 255);
      EXPECT_EQ(g, 0);
    }
  }
  if (previous) setenv("FP_PRESENT", saved.c_str(), 1); else unsetenv("FP_PRESENT");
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
