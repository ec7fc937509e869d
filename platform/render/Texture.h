#pragma once
// A raster image held on the CPU (decoded PNG/JPEG or generated pixels); the renderer uploads
// it on first draw and keeps the upload in its cache.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/SurfacePtr.h"

namespace fp {

/// Immutable RGBA image.
class Texture {
 public:
  /// From width*height*4 bytes in R, G, B, A order, rows top to bottom, straight alpha; null and *error on bad input.
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                             std::string* error = nullptr);
  /// Decodes PNG or JPEG bytes (for example a download); null and *error if they do not decode.
  static std::shared_ptr<Texture> fromEncoded(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

  [[nodiscard]] int width() const;                          ///< Width in pixels.
  [[nodiscard]] int height() const;                         ///< Height in pixels.
  [[nodiscard]] std::uint64_t id() const { return id_; }    ///< Process-unique id (cache key).
  [[nodiscard]] SDL_Surface* surface() const { return surface_.get(); }  ///< Pixels, for the renderer.

  explicit Texture(SurfacePtr surface);  ///< Takes a surface already in the backend's pixel format.

 private:
  SurfacePtr surface_;
  std::uint64_t id_;
};

}  // namespace fp
