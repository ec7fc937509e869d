// The CPU blend of cached rasters must give exactly what SDL's own blitter gives, run by run,
// mirrored and clipped, since the frame switches between the two paths per draw.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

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
      const Uint32 alpha = stretch == 0 ? 255 : stretch == 1 ? 0 : stretch == 2 ? (x * 37 + y * 11) % 256 : (x % 3) * 127;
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

struct BlendCase {
  SDL_Rect src;
  int x, y;
  Uint32 frameAlpha;  // alpha bits of the frame under the raster
};

TEST(CpuRaster, BlendMatchesSdlPixelForPixelMirroredAndClipped) {
  constexpr int kW = 37, kH = 23;
  SurfacePtr art = pattern(kW, kH);
  SurfacePtr copy(SDL_DuplicateSurface(art.get()));
  const CpuRaster raster(std::move(copy));
  EXPECT_FALSE(raster.isOpaque());
  const BlendCase cases[] = {
      {{0, 0, kW, kH}, 5, 4, 0xff000000},    // whole, inside, opaque frame
      {{0, 0, kW, kH}, 5, 4, 0x00000000},    // transparent frame
      {{0, 0, kW, kH}, 9, 2, 0x7f000000},    // frame alpha varies
      {{0, 0, kW, kH}, -11, -6, 0xff000000},  // hangs off left and top
      {{0, 0, kW, kH}, 30, 20, 0xff000000},   // hangs off right and bottom
      {{6, 3, 21, 13}, 7, 8, 0xff000000},     // cropped, as fills crop
      {{6, 3, 21, 13}, -4, 28, 0xff000000},   // cropped and clipped
  };
  for (const BlendCase& c : cases)
    for (int flip = 0; flip < 4; ++flip) {
      const bool flipX = flip & 1, flipY = flip & 2;
      SurfacePtr frame = background(48, 36, c.frameAlpha);
      SurfacePtr expected = sdlReference(art.get(), c.src, frame.get(), c.x, c.y, flipX, flipY);
      raster.blendInto(frame.get(), c.src, c.x, c.y, flipX, flipY);
      int wrong = 0;
      for (int y = 0; y < frame->h; ++y)
        for (int x = 0; x < frame->w; ++x) wrong += at(frame.get(), x, y) != at(expected.get(), x, y);
      EXPECT_EQ(wrong, 0) << "src " << c.src.x << "," << c.src.y << " " << c.src.w << "x" << c.src.h << " at " << c.x
                          << "," << c.y << " flipX " << flipX << " flipY " << flipY;
    }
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
