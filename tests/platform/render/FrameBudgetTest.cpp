// What keeps a frame cheap without changing its pixels: the clear an opaque background makes
// unneeded, flat-colour art filled instead of rasterised, a few rasters per scale tween.
#include <SDL.h>

#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

using namespace render_test;

std::shared_ptr<Sprite> svg(const std::string& body, int w = 16, int h = 16) {
  useDummyVideo();
  std::string error;
  auto s = Sprite::fromSvgData("<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(w) + "' height='" +
                                   std::to_string(h) + "' viewBox='0 0 " + std::to_string(w) + " " +
                                   std::to_string(h) + "'>" + body + "</svg>",
                               "test.svg", &error);
  EXPECT_TRUE(s) << error;
  return s;
}

std::shared_ptr<Sprite> whiteSquare() { return svg("<rect x='0' y='0' width='16' height='16' fill='#ffffff'/>"); }

TEST(FrameBudget, OnlyArtFlatToItsEdgesIsAFlatColour) {
  EXPECT_EQ(whiteSquare()->flatColor(), (Color{1, 1, 1, 1}));
  const auto orange = svg("<rect width='16' height='16' fill='#ff8000'/>")->flatColor();
  ASSERT_TRUE(orange);
  EXPECT_TRUE(near(*orange, {1, 128 / 255.0f, 0, 1}, 0.001f));
  // An inset rect, a soft disc, a half-transparent square, two colours: all keep their raster.
  EXPECT_FALSE(svg("<rect x='1' y='1' width='14' height='14' fill='#fff'/>")->flatColor());
  EXPECT_FALSE(svg("<circle cx='8' cy='8' r='8' fill='#fff'/>")->flatColor());
  EXPECT_FALSE(svg("<rect width='16' height='16' fill='#fff' fill-opacity='0.5'/>")->flatColor());
  EXPECT_FALSE(svg("<rect width='16' height='16' fill='#fff'/><rect width='8' height='16' fill='#f00'/>")->flatColor());
  // An edge a hair inside, invisible at the native size, shows at a screen's size.
  EXPECT_FALSE(svg("<rect width='15.998' height='16' fill='#fff'/>")->flatColor());
}

TEST(FrameBudget, StretchedFlatSpriteIsAFillWithTheTintedColour) {
  auto r = blackFrame(400, 600);
  auto white = whiteSquare();
  const Color dim{0, 0, 0.5f, 0.6f};
  r->drawSprite(*white, Affine2D::identity(), {400, 600}, {0, 0}, dim);
  EXPECT_EQ(white->rasterCount(), 0);
  EXPECT_EQ(r->cacheStats().bytes, 0u);
  // Black under 60 % of half blue, everywhere, to the frame's edges.
  for (const Probe& p : std::vector<Probe>{{0, 0, {}}, {399, 599, {}}, {200, 300, {}}})
    EXPECT_TRUE(near(r->readPixel(p.x, p.y), {0, 0, 0.3f, 1})) << p.x << "," << p.y;
  // A tinted strip placed like an image: only its rect changes.
  r->beginFrame(kBlack);
  r->drawSprite(*white, Affine2D::translation({100, 50}), {50, 20}, {0, 0}, kRed);
  EXPECT_TRUE(near(r->readPixel(100, 50), kRed));
  EXPECT_TRUE(near(r->readPixel(149, 69), kRed));
  EXPECT_TRUE(near(r->readPixel(150, 60), kBlack));
  EXPECT_TRUE(near(r->readPixel(120, 70), kBlack));
}

TEST(FrameBudget, ClearShowsWhereverTheBackgroundLeavesAGap) {
  useDummyVideo();
  auto r = Renderer::createHeadless(64, 48);
  auto opaque = svg("<rect width='64' height='48' fill='#00ff00'/><rect width='32' height='48' fill='#0000ff'/>", 64, 48);
  auto soft = svg("<rect width='64' height='48' fill='#00ff00' fill-opacity='0.5'/>", 64, 48);
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> background;
    Vec2 at;
    Probe probe;
  };
  const Case cases[] = {
      {"covering the frame: no red left of the last frame", opaque, {0, 0}, {40, 20, kGreen}},
      {"one pixel short at the right", opaque, {-1, 0}, {63, 20, kRed}},
      {"one pixel short at the top", opaque, {0, -1}, {10, 47, kRed}},
      {"half transparent over the clear", soft, {0, 0}, {40, 20, {0.5f, 0.5f, 0, 1}}},
  };
  for (const Case& c : cases) {
    r->beginFrame(kYellow);  // the last frame's pixels, which a skipped clear would show
    r->drawRect(Affine2D::identity(), {64, 48}, {0, 0}, kYellow);
    r->endFrame();
    r->beginFrame(kRed);
    r->drawSprite(*c.background, Affine2D::translation(c.at), {64, 48}, {0, 0});
    EXPECT_TRUE(near(r->readPixel(c.probe.x, c.probe.y), c.probe.color)) << c.name;
  }
  // Nothing drawn: the clear still happens before the frame is read.
  r->beginFrame(kBlue);
  EXPECT_TRUE(near(r->readPixel(5, 5), kBlue));
}

TEST(FrameBudget, ScaleTweenRasterisesAFewSizesAndExactlyOnceItRests) {
  auto r = blackFrame(400, 400);
  auto disc = svg("<circle cx='8' cy='8' r='7' fill='#ff0000'/>");
  auto at = [](float size) { return Affine2D::trs({200, 200}, 0, {size / 16, size / 16}); };
  r->drawSprite(*disc, at(40), {16, 16});  // its first frame: exact
  r->endFrame();
  EXPECT_EQ(disc->rasterCount(), 1);
  for (int f = 0; f <= 60; ++f) {  // 40 px to 160 px over a second
    r->beginFrame(kBlack);
    r->drawSprite(*disc, at(40 + 2.0f * f), {16, 16});
    r->endFrame();
    EXPECT_TRUE(near(r->readPixel(200, 200), kRed)) << f;
  }
  // Sizes a quarter octave apart, not one per frame.
  EXPECT_LE(disc->rasterCount(), 1 + 9);
  EXPECT_FALSE(r->cachedSpriteRaster(*disc, 160, 160));
  // At rest the exact raster is made, and the frame is what a fresh renderer draws.
  r->beginFrame(kBlack);
  r->drawSprite(*disc, at(160), {16, 16});
  EXPECT_TRUE(r->cachedSpriteRaster(*disc, 160, 160));
  auto fresh = blackFrame(400, 400);
  fresh->drawSprite(*disc, at(160), {16, 16});
  for (int y = 110; y < 290; y += 3)
    for (int x = 110; x < 290; x += 3) ASSERT_EQ(r->readPixel(x, y), fresh->readPixel(x, y)) << x << "," << y;
}

// Only the frame just before counts: a size last met three frames ago (its frame's table has been
// used again since) is on the move again.
TEST(FrameBudget, ASizeBackAfterFramesAwayIsStillOnTheMove) {
  auto r = blackFrame(400, 400);
  auto disc = svg("<circle cx='8' cy='8' r='7' fill='#ff0000'/>");
  auto draw = [&](float size) {
    r->beginFrame(kBlack);
    r->drawSprite(*disc, Affine2D::trs({200, 200}, 0, {size / 16, size / 16}), {16, 16});
    r->endFrame();
  };
  for (float size : {40.0f, 60.0f, 80.0f, 100.0f, 60.0f}) draw(size);
  EXPECT_FALSE(r->cachedSpriteRaster(*disc, 60, 60));
  draw(60);  // held for a second frame: exact
  EXPECT_TRUE(r->cachedSpriteRaster(*disc, 60, 60));
  EXPECT_FALSE(r->cachedSpriteRaster(*disc, 80, 80));
}

TEST(FrameBudget, ArtAtTwoSizesInItsFirstFrameIsExactAtBoth) {
  auto r = blackFrame(200, 100);
  auto disc = svg("<circle cx='8' cy='8' r='7' fill='#ff0000'/>");
  r->drawSprite(*disc, Affine2D::translation({50, 50}), {32, 32});
  r->drawSprite(*disc, Affine2D::translation({150, 50}), {48, 48});
  EXPECT_TRUE(r->cachedSpriteRaster(*disc, 32, 32));
  EXPECT_TRUE(r->cachedSpriteRaster(*disc, 48, 48));
}

// The fill blends exactly as a raster of the same colour does, with either kernel and every tail length.
TEST(FrameBudget, FillMatchesTheRasterBlendWithEachKernel) {
  useDummyVideo();
  std::vector<CpuRaster::Kernel> kernels{CpuRaster::Kernel::Baseline};
  if (CpuRaster::hasAvx2()) kernels.push_back(CpuRaster::Kernel::Avx2);
  for (const Uint32 colour : {0x99204080u, 0x01ffffffu, 0xfe000000u, 0xff123456u}) {
    for (int width = 1; width <= 19; ++width) {
      SurfacePtr ground = render_detail::makeSurface(24, 3);
      for (int i = 0; i < 24 * 3; ++i) static_cast<Uint32*>(ground->pixels)[i] = 0xff000000u | (i * 0x0a0b0c);
      SurfacePtr expected(SDL_DuplicateSurface(ground.get()));
      SurfacePtr paint = render_detail::makeSurface(width, 1);
      for (int i = 0; i < width; ++i) static_cast<Uint32*>(paint->pixels)[i] = colour;
      const CpuRaster raster(std::move(paint));
      raster.blendInto(expected.get(), {0, 0, width, 1}, 2, 1, false, false, CpuRaster::Kernel::Baseline);
      for (CpuRaster::Kernel k : kernels) {
        SurfacePtr filled(SDL_DuplicateSurface(ground.get()));
        CpuRaster::fillRect(filled.get(), {2, 1, width, 1}, colour, k);
        for (int i = 0; i < 24 * 3; ++i)
          ASSERT_EQ(static_cast<Uint32*>(filled->pixels)[i], static_cast<Uint32*>(expected->pixels)[i])
              << std::hex << colour << std::dec << " width " << width << " pixel " << i;
      }
    }
  }
}

}  // namespace
}  // namespace fp
