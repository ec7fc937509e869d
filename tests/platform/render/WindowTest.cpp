#include <SDL.h>

#include <array>
#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "platform/render/Font.h"
#include "platform/render/RenderSupport.h"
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

// Sets FP_PRESENT for one scope and puts back what was there.
class PresentSetting {
 public:
  explicit PresentSetting(const char* value) {
    if (const char* v = std::getenv("FP_PRESENT")) saved_ = v;
    had_ = std::getenv("FP_PRESENT") != nullptr;
    setenv("FP_PRESENT", value, 1);
  }
  ~PresentSetting() {
    if (had_) setenv("FP_PRESENT", saved_.c_str(), 1);
    else unsetenv("FP_PRESENT");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// The window of the frame, found through SDL (the dummy driver numbers windows from 1).
SDL_Window* lastWindow() {
  SDL_Window* found = nullptr;
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* win = SDL_GetWindowFromID(id)) found = win;
  return found;
}

// An idle screen costs nothing: a frame that drew no pixel is not sent again, unless the window
// lost what it showed.
TEST(Window, OnlyAChangedFrameOrAnExposedWindowIsPresented) {
  useDummyVideo();
  for (const char* setting : {"surface", "gpu"}) {
    SCOPED_TRACE(setting);
    PresentSetting present(setting);
    std::string error;
    auto window = Renderer::createWindow("render test", 200, 120, &error);
    ASSERT_TRUE(window) << error;
    const WindowPresenter& presenter = *window->presenter();
    auto frame = [&](Color c) {
      window->beginFrame(kBlack);
      window->drawRect(Affine2D::identity(), {200, 120}, {0, 0}, c);
      window->endFrame();
    };
    frame(kRed);
    EXPECT_EQ(presenter.framesPresented(), 1);
    frame(kRed);
    frame(kRed);
    EXPECT_EQ(presenter.framesPresented(), 1) << "unchanged frames were presented";
    frame(kYellow);
    EXPECT_EQ(presenter.framesPresented(), 2);
    for (Uint8 what : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(presenter.window());
      e.window.event = what;
      SDL_PushEvent(&e);
      SDL_FlushEvent(SDL_WINDOWEVENT);
      const long before = presenter.framesPresented();
      frame(kYellow);
      EXPECT_EQ(presenter.framesPresented(), before + 1) << "window event " << int(what);
      frame(kYellow);
      EXPECT_EQ(presenter.framesPresented(), before + 1);
    }
    SDL_Event other{};  // another window's exposure is not this one's
    other.type = SDL_WINDOWEVENT;
    other.window.windowID = SDL_GetWindowID(presenter.window()) + 1000;
    other.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&other);
    SDL_FlushEvent(SDL_WINDOWEVENT);
    const long before = presenter.framesPresented();
    frame(kYellow);
    EXPECT_EQ(presenter.framesPresented(), before);
  }
}

// Shown 1:1, the window surface holds exactly the frame's pixels (no copy of the frame is made
// when the surface's format differs from it only in alpha).
TEST(Window, TheSurfacePathShowsTheFramePixelForPixel) {
  useDummyVideo();
  PresentSetting present("surface");
  std::string error;
  auto window = Renderer::createWindow("render test", 200, 120, &error);
  ASSERT_TRUE(window) << error;
  auto sprite = quadrants();
  for (int frame = 0; frame < 2; ++frame) {  // the second frame changes, and must reach the screen too
    window->beginFrame({0.1f, 0.2f, 0.3f, 1});
    window->drawSprite(*sprite, Affine2D::trs({100.0f + 20 * frame, 60}, 0.4f, {-1, 1}), sprite->nativeSize());
    const Vec2 line[] = {{20, 20}, {180, 40}, {120, 110}};
    window->drawPolyline(line, 10, 4, kWhite, kRed, 6);
    window->endFrame();
    SDL_Surface* screen = SDL_GetWindowSurface(lastWindow());
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->w, 200);
    ASSERT_EQ(screen->h, 120);
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200; ++x) {
        const Uint32 px = static_cast<const Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(px, screen->format, &r, &g, &b);
        const Color want = window->readPixel(x, 119 - y);
        const SDL_Color w = render_detail::toSdlColor(want);
        ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{w.r, w.g, w.b}))
            << "frame " << frame << " at " << x << "," << y;
      }
  }
}

// Sets FP_WINDOW_SCALE for one scope (null: unset) and puts back what was there.
class WindowScaleSetting {
 public:
  explicit WindowScaleSetting(const char* value) {
    if (const char* v = std::getenv("FP_WINDOW_SCALE")) saved_ = v, had_ = true;
    if (value) setenv("FP_WINDOW_SCALE", value, 1);
    else unsetenv("FP_WINDOW_SCALE");
  }
  ~WindowScaleSetting() {
    if (had_) setenv("FP_WINDOW_SCALE", saved_.c_str(), 1);
    else unsetenv("FP_WINDOW_SCALE");
  }

 private:
  std::string saved_;
  bool had_ = false;
};

// A logical frame larger than the window (1080x1920 on the dummy driver's 1024x768 desktop) is
// drawn at the window's pixel size and reaches the window surface 1:1 between the bars; with
// FP_WINDOW_SCALE=logical it is drawn whole and stretched.
TEST(Window, AFrameLargerThanTheWindowIsDrawnAtTheWindowsPixelSize) {
  useDummyVideo();
  PresentSetting present("surface");
  auto sprite = quadrants();
  for (const char* setting : {static_cast<const char*>(nullptr), "logical"}) {
    SCOPED_TRACE(setting ? setting : "unset");
    WindowScaleSetting scale(setting);
    std::string error;
    auto window = Renderer::createWindow("render test", 1080, 1920, &error);
    ASSERT_TRUE(window) << error;
    EXPECT_EQ(window->width(), 1080);  // the game's screen is unchanged
    SDL_Surface* screen = SDL_GetWindowSurface(window->presenter()->window());
    ASSERT_TRUE(screen);
    if (setting) {
      EXPECT_EQ(window->deviceScale(), 1.0f);
      EXPECT_EQ(window->frameWidth(), 1080);
      continue;
    }
    EXPECT_LT(window->deviceScale(), 0.5f);
    EXPECT_EQ(window->frameHeight(), screen->h) << "the frame does not fill the window's height";
    EXPECT_LE(window->frameWidth(), screen->w);
    EXPECT_GE(window->frameWidth(), screen->w - 1);
    window->beginFrame({0.1f, 0.2f, 0.3f, 1});
    window->drawSprite(*sprite, Affine2D::trs({540, 960}, 0.4f, {-1, 1}), {900, 720});
    const Vec2 line[] = {{100, 200}, {900, 400}, {600, 1700}};
    window->drawPolyline(line, 40, 12, kWhite, kRed, 6);
    window->drawText(*Font::defaultFont(), 80, "Level 12", {140, 1500, 800, 200}, {HAlign::Centre, VAlign::Middle},
                     kYellow);
    window->endFrame();
    const int left = (screen->w - window->frameWidth() + 1) / 2;
    for (int y = 0; y < window->frameHeight(); ++y)
      for (int x = 0; x < window->frameWidth(); ++x) {
        const Uint32 px = static_cast<const Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x + left];
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(px, screen->format, &r, &g, &b);
        const SDL_Color w = render_detail::toSdlColor(window->readFramePixel(x, window->frameHeight() - 1 - y));
        ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{w.r, w.g, w.b})) << "at " << x << "," << y;
      }
    // The pointer still lands on logical pixels: the window's centre is the frame's.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window->presenter()->window(), &winW, &winH);
    const Vec2 centre = window->windowToLogical({winW / 2.0f, winH / 2.0f});
    EXPECT_NEAR(centre.x, 540, 3);
    EXPECT_NEAR(centre.y, 960, 3);
  }
}

// After a resize the frame keeps its scale (stretched into the new letterbox) until the new size
// has held for a few frames; then it is drawn at the new size, rasters and all, and shown 1:1.
TEST(Window, AResizedWindowDrawsAtItsNewSizeOnceTheSizeHolds) {
  useDummyVideo();
  WindowScaleSetting unset(nullptr);
  auto sprite = quadrants();
  for (const char* setting : {"surface", "gpu"}) {
    SCOPED_TRACE(setting);
    PresentSetting present(setting);
    std::string error;
    auto window = Renderer::createWindow("render test", 1080, 1920, &error);
    ASSERT_TRUE(window) << error;
    SDL_Window* win = window->presenter()->window();
    auto frame = [&] {
      window->beginFrame(kBlack);
      window->drawSprite(*sprite, Affine2D::translation({540, 960}), {1000, 800});
      window->endFrame();
    };
    frame();
    const int before = window->frameWidth();
    SDL_SetWindowSize(win, 300, 480);
    SDL_PumpEvents();
    for (int i = 1; i < WindowPresenter::kSettleFrames; ++i) frame();
    EXPECT_EQ(window->frameWidth(), before) << "the scale changed while the size was still settling";
    frame();
    EXPECT_EQ(window->frameWidth(), 270);  // 1080x1920 fitted into 300x480 is 270x480
    EXPECT_EQ(window->frameHeight(), 480);
    EXPECT_FLOAT_EQ(window->deviceScale(), 0.25f);
    EXPECT_TRUE(window->cachedSpriteRaster(*sprite, 250, 200)) << "the art was not rasterised at the new size";
    EXPECT_EQ(window->cacheStats().entries, 1u) << "rasters of the old size were kept";
    EXPECT_TRUE(near(window->readPixel(300, 600), kRed));
    EXPECT_TRUE(near(window->readPixel(800, 1300), kYellow));
    if (std::string(setting) == "surface") {
      SDL_Surface* screen = SDL_GetWindowSurface(win);
      ASSERT_TRUE(screen);
      ASSERT_EQ(screen->w, 300);
      for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 270; x += 7) {
          Uint8 r = 0, g = 0, b = 0;
          SDL_GetRGB(static_cast<const Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x + 15], screen->format, &r,
                     &g, &b);
          const SDL_Color w = render_detail::toSdlColor(window->readFramePixel(x, 479 - y));
          ASSERT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{w.r, w.g, w.b})) << "at " << x << "," << y;
        }
    }
  }
}

// A window wider than the frame shows it centred between black bars, whatever was there before.
TEST(Window, TheSurfacePathLetterboxesAWiderWindow) {
  useDummyVideo();
  PresentSetting present("surface");
  std::string error;
  auto window = Renderer::createWindow("render test", 200, 120, &error);
  ASSERT_TRUE(window) << error;
  SDL_Window* win = window->presenter()->window();
  SDL_SetWindowSize(win, 400, 120);
  SDL_PumpEvents();
  SDL_Surface* screen = SDL_GetWindowSurface(win);
  ASSERT_TRUE(screen);
  ASSERT_EQ(screen->w, 400);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 255, 255, 255));  // stale contents
  window->beginFrame(kBlack);
  window->drawRect(Affine2D::identity(), {200, 120}, {0, 0}, kRed);
  window->endFrame();
  auto rgb = [screen](int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(static_cast<const Uint32*>(screen->pixels)[y * (screen->pitch / 4) + x], screen->format, &r, &g, &b);
    return std::array<int, 3>{r, g, b};
  };
  for (int y : {0, 60, 119}) {
    EXPECT_EQ(rgb(5, y), (std::array<int, 3>{0, 0, 0})) << "left bar, row " << y;
    EXPECT_EQ(rgb(394, y), (std::array<int, 3>{0, 0, 0})) << "right bar, row " << y;
    EXPECT_EQ(rgb(200, y), (std::array<int, 3>{255, 0, 0})) << "frame, row " << y;
  }
}

// The display connected early is the one the window opens on: connected once, and let go with
// the window; a connection that failed gives the window's plain message.
TEST(Window, ADisplayConnectedEarlyIsTakenOverByTheWindow) {
  useDummyVideo();
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the test relies on no window being open";
  WindowPresenter::connectEarly();
  WindowPresenter::connectEarly();  // a second call while one is under way changes nothing
  WindowPresenter::awaitConnection();
  EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  {
    std::string error;
    auto window = Renderer::createWindow("render test", 200, 120, &error);
    ASSERT_TRUE(window) << error;
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the early connection was not the window's";

  const char* previous = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = previous ? previous : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  WindowPresenter::connectEarly();  // create() waits for it without being asked
  std::string error;
  auto window = Renderer::createWindow("render test", 200, 200, &error);
  EXPECT_FALSE(window);
  EXPECT_EQ(error.rfind("no display available: ", 0), 0u) << error;
  EXPECT_GT(error.size(), std::string("no display available: ").size()) << "the reason was lost";
  if (previous) setenv("SDL_VIDEODRIVER", saved.c_str(), 1); else unsetenv("SDL_VIDEODRIVER");
}

// The early connection opens X11's input method with an empty compose table (the game takes no
// typed text), unless the player named a table. Fresh processes: a connection is made once.
TEST(Window, AnEarlyConnectionSkipsTheComposeTableUnlessThePlayerNamedOne) {
  struct Case {
    const char* name;
    const char* players;  // XCOMPOSEFILE as the game was started with, or null
    const char* expected;
  };
  const Case cases[] = {
      {"unset", nullptr, "/dev/null"},
      {"the player's", "/home/player/.XCompose", "/home/player/.XCompose"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          if (c.players) setenv("XCOMPOSEFILE", c.players, 1); else unsetenv("XCOMPOSEFILE");
          useDummyVideo();
          WindowPresenter::connectEarly();
          WindowPresenter::awaitConnection();
          const char* now = std::getenv("XCOMPOSEFILE");
          std::exit(now && std::string(now) == c.expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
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
