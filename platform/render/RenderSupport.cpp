#include "platform/render/RenderSupport.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#include <sys/mman.h>

namespace fp {

namespace {

// Below this a surface comes from SDL's own allocator: a mapping per small image wastes a page.
constexpr std::size_t kMappedBytes = 256 * 1024;

std::size_t mappedLength(const SDL_Surface& s) { return std::size_t(s.pitch) * std::size_t(s.h); }

// A mapped surface marks itself by pointing its userdata at its own pixels.
bool isMapped(const SDL_Surface& s) { return (s.flags & SDL_PREALLOC) && s.userdata && s.userdata == s.pixels; }

}  // namespace

void SurfaceDeleter::operator()(SDL_Surface* surface) const {
  if (!surface) return;
  void* mapping = nullptr;
  std::size_t length = 0;
  if (isMapped(*surface) && surface->refcount == 1) {
    mapping = surface->pixels;
    length = mappedLength(*surface);
  }
  SDL_FreeSurface(surface);
  if (mapping) munmap(mapping, length);
}

namespace render_detail {

std::uint64_t nextOwnerId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

SurfacePtr makeSurface(int width, int height) {
  const std::size_t length = std::size_t(std::max(width, 0)) * 4 * std::size_t(std::max(height, 0));
  if (length < kMappedBytes) return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  // Fresh anonymous pages read as zero and cost nothing until written: a frame that is never drawn
  // (a headless run that reads no pixel) never touches its 8 MB.
  void* pixels = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pixels == MAP_FAILED) {
    SDL_SetError("out of memory for a %dx%d surface", width, height);
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, kPixelFormat);
  if (!s) {
    munmap(pixels, length);
    return nullptr;
  }
  s->userdata = pixels;
  return SurfacePtr(s);
}

static Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdlColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color fromSdlColor(SDL_Color c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace render_detail
}  // namespace fp
