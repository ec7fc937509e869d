#pragma once
// Reading PNG and JPEG images and writing PNG frames, straight through libpng and libjpeg (private to
// platform/render). Every surface is in render_detail::kPixelFormat, rows top to bottom.
#include <cstdint>
#include <span>
#include <string>

#include "platform/render/SurfacePtr.h"

struct SDL_Surface;

namespace fp::render_detail {

/// How a PNG is compressed: zlib level 0..9 and the libpng filter set (PNG_FILTER_*, or 0 for
/// libpng's adaptive choice). Every setting writes the same pixels; they differ in time and size.
struct PngWriteOptions {
  int zlibLevel = 1;   ///< Fast: a frame is written several times faster than at zlib's default.
  int filters = 0x08;  ///< PNG_FILTER_NONE: the fastest, and on flat frame art no larger than the others.
};

/// Decodes a PNG (any colour type and bit depth, palette and transparency included) or a JPEG (colour
/// or grey). Null and `error` set when the bytes are neither, or are damaged or cut short.
[[nodiscard]] SurfacePtr decodeImage(std::span<const std::uint8_t> bytes, std::string& error);
/// Writes an 8-bit RGBA PNG of a kPixelFormat surface. False and `error` set when it cannot.
[[nodiscard]] bool writePng(const SDL_Surface& surface, const std::string& path, std::string& error,
                            const PngWriteOptions& options = {});

}  // namespace fp::render_detail
