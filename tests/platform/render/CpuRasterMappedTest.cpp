// Rotated, scaled, mirrored and tinted draws of a CPU raster: texels land where the map puts
// them, in-between samples mix premultiplied (no dark fringe at a clear edge), tints multiply,
// and polygon fills cover exactly the pixels whose centres are inside.
#include <cmath>
#include <cstdint>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

int channel(Uint32 p, int k) { return static_cast<int>(p >> (8 * k) & 255); }

// Every alpha from clear to opaque, random colours.
SurfacePtr art(int w, int h) {
  SurfacePtr s = render_detail::makeSurface(w, h);
  std::uint32_t seed = 99;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const Uint32 alpha = (x * 53 + y * 29) % 5 == 0 ? 255 : (x * 53 + y * 29) % 7 == 0 ? 0 : seed >> 24;
      at(s.get(), x, y) = alpha << 24 | (seed >> 4 & 0xffffff);
    }
  return s;
}

SurfacePtr frame(int w, int h) {
  SurfacePtr s = render_detail::makeSurface(w, h);
  std::uint32_t seed = 5;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      at(s.get(), x, y) = 0xff000000u | (seed >> 8);
    }
  return s;
}

// Straight src over straight dst, with src premultiplied and both terms rounded.
Uint32 over(Uint32 src, Uint32 dst) {
  const int a = channel(src, 3);
  Uint32 out = 0;
  for (int k = 0; k < 4; ++k) {
    const int s = k == 3 ? a : (channel(src, k) * a + 127) / 255;
    const int v = s + (channel(dst, k) * (255 - a) + 127) / 255;
    out |= static_cast<Uint32>(v) << (8 * k);
  }
  return out;
}

struct TexelCase {
  const char* name;
  Affine2D frameToRaster;
  int x0, y0, w, h;  // the frame rect drawn
};

TEST(CpuRasterMapped, MapsThatPutPixelCentresOnTexelCentresCopyTexelsExactly) {
  constexpr int kW = 13, kH = 9;
  SurfacePtr pixels = art(kW, kH);
  const CpuRaster raster(SurfacePtr(SDL_DuplicateSurface(pixels.get())));
  const TexelCase cases[] = {
      {"moved", Affine2D::translation({-4, -3}), 4, 3, kW, kH},
      {"mirrored sideways", {-1, 0, 0, 1, 4 + kW, -3}, 4, 3, kW, kH},
      {"mirrored upside down", {1, 0, 0, -1, -4, 3 + kH}, 4, 3, kW, kH},
      {"quarter turn", {0, 1, -1, 0, kW + 2.0f, -5}, 5, 2, kH, kW},
      {"half turn", {-1, 0, 0, -1, 6 + kW, 2 + kH}, 6, 2, kW, kH},
      {"hanging off the top left", Affine2D::translation({5, 2}), -5, -2, kW, kH},
  };
  for (const TexelCase& c : cases) {
    SurfacePtr target = frame(24, 20);
    SurfacePtr before(SDL_DuplicateSurface(target.get()));
    const float l = static_cast<float>(c.x0), t = static_cast<float>(c.y0);
    const Vec2 rect[4] = {{l, t}, {l + c.w, t}, {l + c.w, t + c.h}, {l, t + c.h}};
    raster.drawMapped(target.get(), c.frameToRaster, rect, 4, 0xffffffffu);
    int wrong = 0;
    for (int y = 0; y < target->h; ++y)
      for (int x = 0; x < target->w; ++x) {
        Uint32 expected = at(before.get(), x, y);
        if (x >= c.x0 && x < c.x0 + c.w && y >= c.y0 && y < c.y0 + c.h) {
          const Vec2 r = c.frameToRaster.apply({x + 0.5f, y + 0.5f});
          expected = over(at(pixels.get(), static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y))), expected);
        }
        wrong += at(target.get(), x, y) != expected;
      }
    EXPECT_EQ(wrong, 0) << c.name;
  }
}

TEST(CpuRasterMapped, InBetweenSamplesMixPremultipliedSoAClearNeighbourLeavesNoDarkFringe) {
  // A clear texel beside an opaque white one; magnified four times, a pixel halfway between
  // their centres is white at half alpha. Mixing straight colour would pull in the clear black.
  SurfacePtr pixels = render_detail::makeSurface(2, 1);
  at(pixels.get(), 0, 0) = 0x00000000u;
  at(pixels.get(), 1, 0) = 0xffffffffu;
  const CpuRaster raster(std::move(pixels));
  SurfacePtr target = render_detail::makeSurface(8, 1);
  SDL_FillRect(target.get(), nullptr, 0xff000000u);
  const Vec2 rect[4] = {{0, 0}, {8, 0}, {8, 1}, {0, 1}};
  raster.drawMapped(target.get(), Affine2D::scaling({0.25f, 1}), rect, 4, 0xffffffffu);
  // Pixel centres 0.5 .. 7.5 sample at 0.125 - 0.5 .. 1.875 - 0.5 texels: clamped, then rising.
  const int expected[8] = {0, 0, 32, 96, 159, 223, 255, 255};
  for (int x = 0; x < 8; ++x) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(channel(at(target.get(), x, 0), k), expected[x], 3) << "column " << x;
    EXPECT_EQ(channel(at(target.get(), x, 0), 3), 255);
  }
}

TEST(CpuRasterMapped, TintMultipliesEveryChannelAndTheAlpha) {
  SurfacePtr pixels = render_detail::makeSurface(4, 4);
  SDL_FillRect(pixels.get(), nullptr, 0xffffffffu);
  at(pixels.get(), 1, 1) = 0x80ffffffu;  // half-transparent white
  const CpuRaster raster(std::move(pixels));
  const Uint32 tint = 0x80c86432u;  // alpha 128, red 200, green 100, blue 50
  for (const Uint32 under : {0xff000000u, 0xffffffffu}) {
    SurfacePtr target = render_detail::makeSurface(4, 4);
    SDL_FillRect(target.get(), nullptr, under);
    const Vec2 rect[4] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    raster.drawMapped(target.get(), Affine2D::identity(), rect, 4, tint);
    for (const auto& [x, y, alpha] : {std::tuple{0, 0, 128.0}, std::tuple{1, 1, 128.0 * 128 / 255}})
      for (int k = 0; k < 3; ++k) {
        const double colour = channel(tint, k), d = channel(under, k);
        EXPECT_NEAR(channel(at(target.get(), x, y), k), colour * alpha / 255 + d * (1 - alpha / 255), 1.5)
            << "pixel " << x << "," << y << " channel " << k << " over " << std::hex << under;
      }
  }
}

TEST(CpuRasterMapped, PolygonsCoverThePixelsWhoseCentresAreInsideWithinTheClip) {
  // A U (not convex: its upper rows cross it four times) on whole pixels, y down: arms in
  // columns 2..3 and 6..7 from row 2, joined in rows 8..9.
  const Vec2 l[8] = {{2, 2}, {4, 2}, {4, 8}, {6, 8}, {6, 2}, {8, 2}, {8, 10}, {2, 10}};
  auto inside = [](int x, int y) {
    return y >= 2 && y < 10 && ((x >= 2 && x < 4) || (x >= 6 && x < 8) || (y >= 8 && x >= 2 && x < 8));
  };
  for (const bool clipped : {false, true}) {
    SurfacePtr target = render_detail::makeSurface(12, 12);
    SDL_FillRect(target.get(), nullptr, 0xff000000u);
    const SDL_Rect clip{3, 0, 12, 9};
    if (clipped) SDL_SetClipRect(target.get(), &clip);
    CpuRaster::fillShape(target.get(), l, 8, 0xff00ff00u);
    // The same shape through a raster: one opaque blue texel stretched over it.
    SurfacePtr blue = render_detail::makeSurface(1, 1);
    SDL_FillRect(blue.get(), nullptr, 0xff0000ffu);
    SurfacePtr target2(SDL_DuplicateSurface(target.get()));
    SDL_FillRect(target2.get(), nullptr, 0xff000000u);
    if (clipped) SDL_SetClipRect(target2.get(), &clip);
    CpuRaster(std::move(blue)).drawMapped(target2.get(), Affine2D::scaling({0.01f, 0.01f}), l, 8, 0xffffffffu);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) {
        const bool in = inside(x, y) && (!clipped || (x >= clip.x && y < clip.y + clip.h));
        EXPECT_EQ(at(target.get(), x, y), in ? 0xff00ff00u : 0xff000000u) << x << "," << y << " clipped " << clipped;
        EXPECT_EQ(at(target2.get(), x, y), in ? 0xff0000ffu : 0xff000000u) << x << "," << y << " clipped " << clipped;
      }
  }
}

TEST(CpuRasterMapped, MappedCopyIsMadeOnceAndCounted) {
  SurfacePtr pixels = render_detail::makeSurface(10, 6);
  SDL_FillRect(pixels.get(), nullptr, 0x80336699u);
  const CpuRaster raster(std::move(pixels));
  EXPECT_FALSE(raster.hasMappedCopy());
  EXPECT_EQ(raster.bytes(), 10u * 6 * 4);
  raster.makeMappedCopy();
  EXPECT_TRUE(raster.hasMappedCopy());
  EXPECT_EQ(raster.bytes(), 2u * 10 * 6 * 4);
}

struct KernelCase {
  const char* name;
  int rasterW, rasterH;
  Affine2D rasterToFrame;  // where the raster's rectangle lands (frame pixels, y down)
  float grow;              // the polygon reaches this far past the raster's rectangle: edge texels repeat there
};

// The AVX2 sampler against the four-wide one: every pixel the same, for maps that magnify,
// shrink, turn, mirror, sit between texels and reach past the raster's edges, tinted or not,
// with the frame's clip cutting rows short, so spans of every length and every tail are met.
TEST(CpuRasterMapped, EveryKernelSamplesTheSamePixels) {
  if (!CpuRaster::hasAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  const KernelCase cases[] = {
      {"between texels", 37, 23, Affine2D::translation({60.37f, 50.81f}), 0},
      {"magnified", 19, 13, Affine2D::trs({60, 50}, 0, {3.3f, 2.7f}), 0},
      {"shrunk", 90, 70, Affine2D::trs({60, 50}, 0, {0.45f, 0.6f}), 0},
      {"turned", 41, 29, Affine2D::trs({60, 50}, 0.3f, {1.7f, 1.7f}), 0},
      {"turned and mirrored", 41, 29, Affine2D::trs({60, 50}, 2.5f, {-1.2f, 0.9f}), 0},
      {"quarter turn", 33, 17, Affine2D::trs({60, 50}, 1.5707964f, {1, 1}), 0},
      {"edges repeated past the raster", 12, 9, Affine2D::trs({60, 50}, 0.2f, {4, 4}), 6},
      {"edges repeated, shrunk", 48, 40, Affine2D::trs({60, 50}, -0.7f, {0.8f, 0.8f}), 9},
      {"two texels wide", 2, 30, Affine2D::trs({60, 50}, 0.1f, {20, 2.5f}), 1},
      {"one texel wide", 1, 20, Affine2D::trs({60, 50}, 0.4f, {30, 3}), 0},
      {"one texel high", 25, 1, Affine2D::trs({60, 50}, 0.4f, {3, 30}), 0},
      {"too far apart for 32 bits", 4, 4, Affine2D::trs({60, 50}, 0, {0.0002f, 0.0002f}), 1e5f},
  };
  const SDL_Rect clips[] = {{0, 0, 120, 100}, {23, 17, 61, 55}, {57, 0, 9, 100}};
  const Uint32 tints[] = {0xffffffffu, 0x80c86432u, 0xff20ff90u};
  for (const KernelCase& c : cases) {
    SurfacePtr pixels = art(c.rasterW, c.rasterH);
    // A clear block, so whole groups of eight sample nothing but clear texels.
    for (int y = 0; y < c.rasterH / 2; ++y)
      for (int x = 0; x < c.rasterW / 2; ++x) at(pixels.get(), x, y) = 0;
    const CpuRaster raster(std::move(pixels));
    const float w = static_cast<float>(c.rasterW), h = static_cast<float>(c.rasterH), g = c.grow;
    const Vec2 local[4] = {{-g, -g}, {w + g, -g}, {w + g, h + g}, {-g, h + g}};
    Vec2 polygon[4];
    for (int k = 0; k < 4; ++k) polygon[k] = c.rasterToFrame.apply(local[k] - Vec2{w / 2, h / 2});
    const Affine2D frameToRaster = Affine2D::translation({w / 2, h / 2}) * c.rasterToFrame.inverse();
    for (const SDL_Rect& clip : clips)
      for (const Uint32 tint : tints) {
        SurfacePtr four = frame(120, 100);
        SurfacePtr before(SDL_DuplicateSurface(four.get()));
        SurfacePtr eight(SDL_DuplicateSurface(four.get()));
        SDL_SetClipRect(four.get(), &clip);
        SDL_SetClipRect(eight.get(), &clip);
        raster.drawMapped(four.get(), frameToRaster, polygon, 4, tint, CpuRaster::Kernel::Baseline);
        raster.drawMapped(eight.get(), frameToRaster, polygon, 4, tint, CpuRaster::Kernel::Avx2);
        int drawn = 0, wrong = 0;
        for (int y = 0; y < 100; ++y)
          for (int x = 0; x < 120; ++x) {
            drawn += at(four.get(), x, y) != at(before.get(), x, y);
            wrong += at(eight.get(), x, y) != at(four.get(), x, y);
          }
        EXPECT_GT(drawn, 20) << c.name << " clip " << clip.x << " tint " << std::hex << tint;
        EXPECT_EQ(wrong, 0) << c.name << " clip " << clip.x << " tint " << std::hex << tint;
      }
  }
}

// Through the renderer: a tinted sprite at rest is the untinted one times the tint, pixel for
// pixel (no shift, no blur), wherever the fractional position rounds.
TEST(CpuRasterMapped, TintedSpriteAtRestIsTheUntintedOneTimesTheTint) {
  using namespace render_test;
  for (const Vec2 at : {Vec2{50, 40}, Vec2{50.3f, 40.6f}, Vec2{49.5f, 40.5f}}) {
    auto plain = blackFrame(100, 80), tinted = blackFrame(100, 80);
    auto sprite = Sprite::loadFile(dataPath("badge.svg"));
    ASSERT_TRUE(plain && tinted && sprite);
    plain->drawSprite(*sprite, Affine2D::translation(at), {64, 64});
    tinted->drawSprite(*sprite, Affine2D::translation(at), {64, 64}, {0.5f, 0.5f}, {0.5f, 1, 0.25f, 1});
    int lit = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 100; ++x) {
        const Color p = plain->readPixel(x, y), t = tinted->readPixel(x, y);
        lit += p.r + p.g + p.b > 0.1f;
        ASSERT_TRUE(near(t, {p.r * 0.5f, p.g, p.b * 0.25f, p.a}, 2.5f / 255)) << x << "," << y << " at " << at.x;
      }
    EXPECT_GT(lit, 1000);
  }
}

}  // namespace
}  // namespace fp
