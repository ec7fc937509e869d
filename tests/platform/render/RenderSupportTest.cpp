/*
 * Tests makeSurface from two sides: the pixels a caller sees, and the memory the kernel has really
 * assigned to them. Page counts from mincore let the second test tell an untouched frame, a frame
 * with one drawn row and a freed frame apart.
 */
#include <cerrno>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

// Pages of [pixels, pixels + bytes) that are resident; -1 when the range is not mapped at all.
long residentPages(const void* pixels, std::size_t bytes) {
  const auto page = std::size_t(sysconf(_SC_PAGESIZE));
  // mincore wants a page-aligned start, so the address is rounded down and the span grows to
  // match. With 4096-byte pages, 4096 bytes starting 64 into a page give a span of 4160, which is
  // two pages.
  const auto start = reinterpret_cast<std::uintptr_t>(pixels) / page * page;
  const std::size_t span = reinterpret_cast<std::uintptr_t>(pixels) + bytes - start;
  std::vector<unsigned char> in((span + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(start), span, in.data()) != 0) return errno == ENOMEM ? -1 : -2;
  long n = 0;
  // Only the lowest bit of each entry says whether the page is resident.
  for (unsigned char c : in) n += c & 1;
  return n;
}

bool allZero(const SDL_Surface& s) {
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const std::uint32_t*>(s.pixels) + std::size_t(y) * std::size_t(s.pitch / 4);
    for (int x = 0; x < s.w; ++x)
      if (row[x] != 0) return false;
  }
  return true;
}

TEST(MakeSurface, EverySizeStartsTransparentBlackInTheBackendFormat) {
  for (auto [w, h] : {std::pair{1, 1}, {16, 16}, {255, 257}, {1080, 1920}, {1081, 7}}) {
    SurfacePtr s = render_detail::makeSurface(w, h);
    ASSERT_TRUE(s) << w << "x" << h;
    EXPECT_EQ(s->w, w);
    EXPECT_EQ(s->h, h);
    EXPECT_EQ(s->format->format, render_detail::kPixelFormat);
    EXPECT_GE(s->pitch, w * 4);
    EXPECT_TRUE(allZero(*s)) << w << "x" << h;
    // Writable to the last byte, and SDL's own fill works on it.
    static_cast<std::uint8_t*>(s->pixels)[std::size_t(s->pitch) * std::size_t(h) - 1] = 0xff;
    ASSERT_EQ(SDL_FillRect(s.get(), nullptr, 0x80402010u), 0);
    EXPECT_EQ(static_cast<std::uint32_t*>(s->pixels)[0], 0x80402010u);
  }
}

TEST(MakeSurface, AFullFrameCostsNoMemoryUntilDrawnAndIsReturnedWhenFreed) {
  constexpr int kW = 1080, kH = 1920;
  SurfacePtr s = render_detail::makeSurface(kW, kH);
  ASSERT_TRUE(s);
  // Address and length are noted now, because the surface is gone when they are checked after the
  // reset.
  const void* pixels = s->pixels;
  const std::size_t bytes = std::size_t(s->pitch) * kH;
  EXPECT_EQ(residentPages(pixels, bytes), 0) << "a frame nobody drew was written to";

  // Drawing one row brings in only the pages under it.
  SDL_Rect row{0, 100, kW, 1};
  SDL_FillRect(s.get(), &row, 0xffffffffu);
  const long touched = residentPages(pixels, bytes);
  EXPECT_GE(touched, 1);
  // The row is 1080 * 4 = 4320 bytes, which can straddle three 4096-byte pages at most.
  EXPECT_LE(touched, 3);

  s.reset();
  EXPECT_EQ(residentPages(pixels, bytes), -1) << "the frame's pages were not given back";
}

}  // namespace
}  // namespace fp
