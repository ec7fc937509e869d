/*
 * Draws the four-quadrant sprite and probes single pixels to check placement, tint, partial fill
 * and scaling. Because each quadrant has its own colour, a wrong flip, turn or pivot shows up as a
 * wrong colour. The cache tests look instead at rasterCount and at the addresses from
 * cachedSpriteRaster, which show whether a draw reused a raster, made a new one or pushed one out.
 */
#include "platform/render/Sprite.h"

#include <vector>

#include "RenderTestSupport.h"

namespace fp {
namespace {

using namespace render_test;

TEST(Sprite, NativeSizeComesFromSvgWidthAndHeight) {
  auto sprite = quadrants();
  ASSERT_TRUE(sprite);
  EXPECT_TRUE(sprite->isVector());
  EXPECT_EQ(sprite->nativeSize(), (Vec2{100, 80}));
}

TEST(Sprite, BadFilesFailWithMessageNamingTheFile) {
  std::string error;
  EXPECT_FALSE(Sprite::loadFile(dataPath("missing.svg"), &error));
  EXPECT_NE(error.find("missing.svg"), std::string::npos) << error;
  // This art comes from memory, so the name passed beside it is what the error message has to
  // quote.
  EXPECT_FALSE(Sprite::fromSvgData("<svg", "broken.svg", &error));
  EXPECT_NE(error.find("broken.svg"), std::string::npos) << error;
}

// One way of placing the sprite, with the colours expected there. The pivot is a fraction of the
// sprite's size, (0, 0) being bottom-left and (1, 1) top-right, and toPixels says where that point
// lands. In the mirrored case the centre lands on (110, 80), so pixel (70, 50), 40 to its left,
// shows the art 40 right of its centre: green instead of red.
struct PlacementCase {
  const char* name;
  Affine2D toPixels;
  Vec2 pivot;
  std::vector<Probe> probes;
};

// The sprite is 100 x 80 drawn at native size in a 200 x 200 frame.
const PlacementCase kPlacements[] = {
    {"bottom-left pivot at (60, 40), y up", Affine2D::translation({60, 40}), {0, 0},
     {{70, 50, kRed}, {150, 50, kGreen}, {70, 110, kBlue}, {150, 110, kYellow}, {55, 50, kBlack},
      {70, 125, kBlack}, {70, 35, kBlack}}},
    {"mirrored by negative x scale", Affine2D::trs({110, 80}, 0, {-1, 1}), {0.5f, 0.5f},
     {{70, 50, kGreen}, {150, 50, kRed}, {70, 110, kYellow}, {150, 110, kBlue}}},
    {"flipped by negative y scale", Affine2D::trs({110, 80}, 0, {1, -1}), {0.5f, 0.5f},
     {{70, 50, kBlue}, {150, 50, kYellow}, {70, 110, kRed}, {150, 110, kGreen}}},
    {"rotated a quarter turn counter-clockwise", Affine2D::trs({100, 100}, kPi / 2, {1, 1}), {0.5f, 0.5f},
     {{115, 115, kGreen}, {115, 85, kRed}, {85, 85, kBlue}, {85, 115, kYellow}, {100, 153, kBlack},
      {145, 100, kBlack}}},
    {"top-right pivot", Affine2D::translation({160, 120}), {1, 1},
     {{70, 50, kRed}, {150, 110, kYellow}, {165, 110, kBlack}}},
};

TEST(Sprite, LandsWhereItsTransformPutsIt) {
  auto sprite = quadrants();
  ASSERT_TRUE(sprite);
  for (const PlacementCase& c : kPlacements) {
    SCOPED_TRACE(c.name);
    auto frame = blackFrame(200, 200);
    frame->drawSprite(*sprite, c.toPixels, sprite->nativeSize(), c.pivot);
    for (const Probe& p : c.probes) EXPECT_TRUE(near(frame->readPixel(p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
  }
}

// Yellow (1, 1, 0) times the tint gives (0, 1, 0), and alpha 0.5 over black halves that to (0,
// 0.5, 0). The frame itself stays opaque.
TEST(Sprite, TintMultipliesColourAndAlpha) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 200);
  frame->drawSprite(*sprite, Affine2D::translation({60, 40}), sprite->nativeSize(), {0, 0}, {0, 1, 1, 0.5f});
  EXPECT_TRUE(near(frame->readPixel(150, 110), {0, 0.5f, 0, 1}));  // yellow loses red, half covers black
  EXPECT_TRUE(near(frame->readPixel(70, 50), kBlack));              // red tinted to nothing
}

// Half of the 100-pixel width leaves x 60 to 110 drawn. Cropped art is still red at x = 100,
// whereas squashed art would change to green at x = 85. The probe at 120 lies past the cut.
TEST(Sprite, HorizontalFillCropsTheArtInsteadOfSquashingIt) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 200);
  frame->drawSprite(*sprite, Affine2D::translation({60, 40}), sprite->nativeSize(), {0, 0}, kWhite,
                    {FillMethod::Horizontal, 0.5f});
  EXPECT_TRUE(near(frame->readPixel(100, 50), kRed));
  EXPECT_TRUE(near(frame->readPixel(100, 110), kBlue));
  EXPECT_TRUE(near(frame->readPixel(120, 50), kBlack));
}

TEST(Sprite, RasterIsCachedPerPixelSize) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 200);
  const Affine2D at = Affine2D::translation({100, 100});
  frame->drawSprite(*sprite, at, {100, 80});
  const void* first = frame->cachedSpriteRaster(*sprite, 100, 80);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(sprite->rasterCount(), 1);

  // Same pixel size (even rotated, or through a scaled transform) reuses the raster.
  frame->drawSprite(*sprite, at, {100, 80});
  frame->drawSprite(*sprite, at * Affine2D::rotation(1.0f), {100, 80});
  // 50 x 40 scaled by 2 covers 100 x 80 pixels, so the same raster fits.
  frame->drawSprite(*sprite, at * Affine2D::scaling({2, 2}), {50, 40});
  EXPECT_EQ(sprite->rasterCount(), 1);
  EXPECT_EQ(frame->cachedSpriteRaster(*sprite, 100, 80), first);

  frame->drawSprite(*sprite, at, {50, 40});
  EXPECT_EQ(sprite->rasterCount(), 2);
  const void* small = frame->cachedSpriteRaster(*sprite, 50, 40);
  EXPECT_NE(small, nullptr);
  EXPECT_NE(small, first);
}

TEST(Sprite, CacheBudgetEvictsLeastRecentlyUsedRaster) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 200);
  const Affine2D at = Affine2D::translation({100, 100});
  // The budget is 32,000 + 8,000 = 40,000 bytes. The 20 x 16 raster adds 1,280, and dropping the
  // 50 x 40 one alone makes enough room, hence a single eviction.
  frame->setCacheBudget(100 * 80 * 4 + 50 * 40 * 4);  // room for exactly these two
  frame->drawSprite(*sprite, at, {100, 80});
  frame->drawSprite(*sprite, at, {50, 40});
  // Without this second draw the 100 x 80 raster would be the least recently used and would go
  // instead.
  frame->drawSprite(*sprite, at, {100, 80});  // now 50 x 40 is the oldest
  frame->drawSprite(*sprite, at, {20, 16});
  EXPECT_NE(frame->cachedSpriteRaster(*sprite, 100, 80), nullptr);
  EXPECT_EQ(frame->cachedSpriteRaster(*sprite, 50, 40), nullptr);
  EXPECT_NE(frame->cachedSpriteRaster(*sprite, 20, 16), nullptr);
  EXPECT_EQ(frame->cacheStats().evictions, 1u);
}

// Four 2 x 2 blocks of colour, rows top to bottom: red, green over blue, yellow.
std::vector<std::uint8_t> blockPixels() {
  const Color top[2] = {kRed, kGreen}, bottom[2] = {kBlue, kYellow};
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Integer division turns x 0 to 3 into columns 0, 0, 1, 1, and y < 2 picks the upper pair of
      // colours.
      const Color* row = y < 2 ? top : bottom;
      const Color c = row[x / 2];
      rgba.insert(rgba.end(), {std::uint8_t(c.r * 255), std::uint8_t(c.g * 255), std::uint8_t(c.b * 255), 255});
    }
  return rgba;
}

// Pixel art has no vector source to draw afresh, so two sizes must share one raster.
TEST(Sprite, FromPixelsIsScaledNotReRasterised) {
  auto sprite = Sprite::fromPixels(4, 4, blockPixels());
  ASSERT_TRUE(sprite);
  EXPECT_FALSE(sprite->isVector());
  auto frame = blackFrame(200, 200);
  frame->drawSprite(*sprite, Affine2D::translation({0, 0}), {100, 100}, {0, 0});
  // This square starts where the first one ends, so it leaves the probed pixels alone.
  frame->drawSprite(*sprite, Affine2D::translation({100, 100}), {50, 50}, {0, 0});
  EXPECT_EQ(sprite->rasterCount(), 1);
  // Each source pixel is 25 frame pixels wide, so probes 10 from the edges stay clear of any
  // smoothing between colours.
  EXPECT_TRUE(near(frame->readPixel(10, 90), kRed));
  EXPECT_TRUE(near(frame->readPixel(90, 90), kGreen));
  EXPECT_TRUE(near(frame->readPixel(10, 10), kBlue));
  EXPECT_TRUE(near(frame->readPixel(90, 10), kYellow));
}

}  // namespace
}  // namespace fp
