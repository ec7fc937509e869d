#pragma once
// Private helpers shared by the render sources; not part of the public API.
#include <cstdint>

#include <SDL.h>

#include "platform/core/Math.h"
#include "platform/render/SurfacePtr.h"

namespace fp::render_detail {

/// Every surface and texture in the backend uses this layout, so blits never convert.
inline constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

/// A process-unique id for cache keys; ids are never reused, unlike addresses.
[[nodiscard]] std::uint64_t nextOwnerId();
/// A blank (all zero) transparent surface in kPixelFormat, or null on failure. A large one is an
/// anonymous mapping that costs no memory until its pixels are written; SurfaceDeleter unmaps it.
[[nodiscard]] SurfacePtr makeSurface(int width, int height);
/// Float colour to 8-bit, clamped and rounded.
[[nodiscard]] SDL_Color toSdlColor(Color c);
/// 8-bit colour to float.
[[nodiscard]] Color fromSdlColor(SDL_Color c);

}  // namespace fp::render_detail
