#pragma once
// Vector art loaded from SVG, rasterised on demand at the exact pixel size it is drawn at.
// The renderer caches each raster per (sprite, width, height); a sprite from pixels is a
// plain raster that is scaled instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/SurfacePtr.h"

namespace fp {

/// An SVG (or raster) image asset.
class Sprite {
 public:
  /// Parses an SVG file; null and *error (naming the file) if it cannot be read or parsed.
  static std::shared_ptr<Sprite> loadFile(const std::string& path, std::string* error = nullptr);
  /// Parses SVG text held in memory; name is only used in messages.
  static std::shared_ptr<Sprite> fromSvgData(std::string_view svg, std::string_view name = "svg",
                                             std::string* error = nullptr);
  /// A generated raster sprite from width*height*4 RGBA bytes (straight alpha).
  static std::shared_ptr<Sprite> fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                            std::string* error = nullptr);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  [[nodiscard]] Vec2 nativeSize() const { return nativeSize_; }  ///< SVG width/height in pixels.
  [[nodiscard]] bool isVector() const { return handle_ != nullptr; }  ///< False for fromPixels.
  [[nodiscard]] std::uint64_t id() const { return id_; }         ///< Process-unique id (cache key).
  [[nodiscard]] int rasterCount() const { return rasterCount_; }  ///< Rasterisations so far.
  /// A hash of the SVG text (0 for raster sprites): the same art in another run has the same one.
  [[nodiscard]] std::uint64_t contentHash() const { return contentHash_; }
  /// New straight-alpha surface of the art stretched to width x height (native size for rasters).
  [[nodiscard]] SurfacePtr rasterise(int width, int height) const;
  /// The one opaque colour of art that is a single flat colour at every size (a plain white
  /// square), which the renderer fills instead of rasterising; empty for any other art.
  [[nodiscard]] std::optional<Color> flatColor() const;

 private:
  struct Handle;
  Sprite(Handle* handle, SurfacePtr pixels, Vec2 nativeSize);
  [[nodiscard]] SurfacePtr render(int width, int height) const;


  Handle* handle_ = nullptr;  // the parsed SVG, null for raster sprites
  SurfacePtr pixels_;         // raster sprites only
  Vec2 nativeSize_;
  std::uint64_t id_;
  std::uint64_t contentHash_ = 0;
  mutable int rasterCount_ = 0;
  mutable bool flatKnown_ = false;
  mutable std::optional<Color> flat_;
};

}  // namespace fp
