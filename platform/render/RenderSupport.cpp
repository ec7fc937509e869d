#include "platform/render/RenderSupport.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <string>

#include "platform/core/Log.h"

namespace fp {

void SurfaceDeleter::operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }

namespace render_detail {

void ensureLibraries() {
  static const bool ready = [] {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) log::error(std::string("render: TTF_Init failed: ") + TTF_GetError());
    const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
    if ((IMG_Init(wanted) & wanted) != wanted) log::warning(std::string("render: IMG_Init: ") + IMG_GetError());
    return true;
  }();
  (void)ready;
}

std::uint64_t nextOwnerId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

SurfacePtr makeSurface(int width, int height) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  if (s) SDL_FillRect(s.get(), nullptr, 0);
  return s;
}

static Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color toSdlColor(Color c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

Color fromSdlColor(SDL_Color c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

}  // namespace render_detail
}  // namespace fp
