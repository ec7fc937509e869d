// The CPU blend of cached rasters must give exactly what SDL's own blitter gives, run by run,
// mirrored and clipped, with every blend kernel, since the frame switches between the paths per draw.
#include <cstdint>
#include <span>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

Uint32& at(SDL_Surface* s, int x, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
}

// Odd sizes; each row mixes long opaque and clear stretches, every alpha value and short flickers.
SurfacePtr pattern(int w, int h) {
  SurfacePtr s = render_detail::makeSurface(w, h);
  std::uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int stretch = (x + y * 5) / 9 % 4;
      const Uint32 alpha = stretch == 0   ? 255
                           : stretch == 1 ? 0
                           : stretch == 2 ? (x * 37 + y * 11) % 256
                                          : (x % 3) * 127;
      at(s.get(), x, y) = (alpha << 24) | (seed >> 8 & 0xffffff);
    }
  return s;
}

SurfacePtr background(int w, int h, Uint32 alphaBits) {
  SurfacePtr s = render_detail::makeSurface(w, h);
  std::uint32_t seed = 777;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      at(s.get(), x, y) = (seed & alphaBits) | (seed >> 8 & 0xffffff);
    }
  return s;
}

// The reference: mirror the source by index, then let SDL blend it.
SurfacePtr sdlReference(SDL_Surface* src, SDL_Rect rect, SDL_Surface* dst, int x, int y, bool flipX, bool flipY) {
  SurfacePtr out(SDL_DuplicateSurface(dst));
  SurfacePtr mirrored = render_detail::makeSurface(rect.w, rect.h);
  for (int j = 0; j < rect.h; ++j)
    for (int i = 0; i < rect.w; ++i)
      at(mirrored.get(), i, j) = at(src, rect.x + (flipX ? rect.w - 1 - i : i), rect.y + (flipY ? rect.h - 1 - j : j));
  SDL_SetSurfaceBlendMode(mirrored.get(), SDL_BLENDMODE_BLEND);
  SDL_Rect to{x, y, rect.w, rect.h};
  SDL_BlitSurface(mirrored.get(), nullptr, out.get(), &to);
  return out;
}

// Every blended run length from 1 to 24, so the eight-wide loop runs zero to three times and
// every tail of 0..7 pixels follows it, once with room to spill and once against the raster's edge.
// Rows 0..23 are [opaque 40][blended L][clear][blended L], rows 24..47 [blended L][opaque 40][clear][blended L].
constexpr int kRunLengths = 24;
SurfacePtr everyRunLength() {
  constexpr int kW = 40 + 2 * kRunLengths + 12, kH = 2 * kRunLengths;
  SurfacePtr s = render_detail::makeSurface(kW, kH);
  std::uint32_t seed = 4242;
  for (int y = 0; y < kH; ++y) {
    const int length = 1 + y % kRunLengths;
    const int opaqueBegin = y < kRunLengths ? 0 : length;
    for (int x = 0; x < kW; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const bool opaque = x >= opaqueBegin && x < opaqueBegin + 40;
      const bool blended = x < opaqueBegin + 40 + length ? !opaque : x >= kW - length;
      const Uint32 alpha = opaque ? 255 : blended ? 1 + (x * 37 + y * 11) % 254 : 0;
      at(s.get(), x, y) = (alpha << 24) | (seed >> 8 & 0xffffff);
    }
  }
  return s;
}

// Each kernel this processor can run.
std::vector<CpuRaster::Kernel> kernels() {
  std::vector<CpuRaster::Kernel> out{CpuRaster::Kernel::Baseline};
  if (CpuRaster::hasAvx2()) out.push_back(CpuRaster::Kernel::Avx2);
  return out;
}

struct BlendCase {
  SDL_Rect src;
  int x, y;
  Uint32 frameAlpha;  // alpha bits of the frame under the raster
};

// Blends art (indexed as raster) with kernel into a fresh frame and counts pixels that differ from SDL.
int wrongPixels(const CpuRaster& raster, SDL_Surface* art, const BlendCase& c, bool flipX, bool flipY,
                CpuRaster::Kernel kernel, int frameW, int frameH) {
  SurfacePtr frame = background(frameW, frameH, c.frameAlpha);
  SurfacePtr expected = sdlReference(art, c.src, frame.get(), c.x, c.y, flipX, flipY);
  raster.blendInto(frame.get(), c.src, c.x, c.y, flipX, flipY, kernel);
  int wrong = 0;
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) wrong += at(frame.get(), x, y) != at(expected.get(), x, y);
  return wrong;
}

void expectSameAsSdl(SDL_Surface* art, std::span<const BlendCase> cases, int frameW, int frameH) {
  const CpuRaster raster(SurfacePtr(SDL_DuplicateSurface(art)));
  for (CpuRaster::Kernel kernel : kernels())
    for (const BlendCase& c : cases)
      for (int flip = 0; flip < 4; ++flip) {
        const bool flipX = flip & 1, flipY = flip & 2;
        EXPECT_EQ(wrongPixels(raster, art, c, flipX, flipY, kernel, frameW, frameH), 0)
            << "kernel " << static_cast<int>(kernel) << " src " << c.src.x << "," << c.src.y << " " << c.src.w << "x"
            << c.src.h << " at " << c.x << "," << c.y << " flipX " << flipX << " flipY " << flipY;
      }
}

TEST(CpuRaster, BlendMatchesSdlPixelForPixelMirroredAndClipped) {
  constexpr int kW = 37, kH = 23;
  SurfacePtr art = pattern(kW, kH);
  EXPECT_FALSE(CpuRaster(SurfacePtr(SDL_DuplicateSurface(art.get()))).isOpaque());
  const BlendCase cases[] = {
      {{0, 0, kW, kH}, 5, 4, 0xff000000},     // whole, inside, opaque frame
      {{0, 0, kW, kH}, 5, 4, 0x00000000},     // transparent frame
      {{0, 0, kW, kH}, 9, 2, 0x7f000000},     // frame alpha varies
      {{0, 0, kW, kH}, -11, -6, 0xff000000},  // hangs off left and top
      {{0, 0, kW, kH}, 30, 20, 0xff000000},   // hangs off right and bottom
      {{6, 3, 21, 13}, 7, 8, 0xff000000},     // cropped, as fills crop
      {{6, 3, 21, 13}, -4, 28, 0xff000000},   // cropped and clipped
  };
  expectSameAsSdl(art.get(), cases, 48, 36);
}

TEST(CpuRaster, EveryRunLengthAndTailMatchesSdlWithEachKernel) {
  SurfacePtr art = everyRunLength();
  const int w = art->w, h = art->h;
  const BlendCase cases[] = {
      {{0, 0, w, h}, 3, 5, 0xff000000},             // whole rows, the flat walk
      {{0, 0, w, h}, 1, 2, 0x9f000000},             // frame alpha varies
      {{0, 0, w, h}, 128 - w, 64 - h, 0xff000000},  // flush with the frame's right and bottom edges
      {{0, 0, w, h}, -5, 7, 0xff000000},            // left columns clipped, cutting into runs
      {{0, 0, w, h}, 128 - w + 3, 0, 0xff000000},   // right columns clipped, so are the spills
      {{2, 1, w - 5, h - 3}, 9, 4, 0xff000000},     // cropped on every side
  };
  expectSameAsSdl(art.get(), cases, 128, 64);
}

TEST(CpuRaster, OpaqueArtIsKnownOpaqueAndUploadCountsItsBytes) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, render_detail::kPixelFormat);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  {
    SurfacePtr s = render_detail::makeSurface(10, 6);
    SDL_FillRect(s.get(), nullptr, 0xff336699);
    CpuRaster raster(std::move(s));
    EXPECT_TRUE(raster.isOpaque());
    EXPECT_EQ(raster.bytes(), 10u * 6 * 4);
    ASSERT_NE(raster.texture(renderer), nullptr);
    EXPECT_EQ(raster.bytes(), 2u * 10 * 6 * 4);
  }  // the raster frees its texture before the renderer goes
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
}  // namespace fp
