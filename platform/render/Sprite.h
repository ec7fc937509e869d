#pragma once
// Vector art loaded from SVG, rasterised on demand at the exact pixel size it is drawn at.
// The renderer caches each raster per (sprite, width, height); a sprite from pixels is a
// plain raster that is scaled instead. Only the SVG text is kept: it is parsed when a raster
// is made and the parsed document is dropped again, so art never drawn is never parsed.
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
  /// Reads an SVG file; null and *error (naming the file) if it cannot be read or has no size.
  /// The size comes from the root element; only when it declares none in pixels is the file parsed
  /// now. Otherwise a fault further in shows when it is first rasterised (logged, drawn clear).
  static std::shared_ptr<Sprite> loadFile(const std::string& path, std::string* error = nullptr);
  /// The same for SVG text held in memory; name is only used in messages.
  static std::shared_ptr<Sprite> fromSvgData(std::string_view svg, std::string_view name = "svg",
                                             std::string* error = nullptr);
  /// A generated raster sprite from width*height*4 RGBA bytes (straight alpha).
  static std::shared_ptr<Sprite> fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                            std::string* error = nullptr);
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  [[nodiscard]] Vec2 nativeSize() const { return nativeSize_; }  ///< SVG width/height in pixels.
  [[nodiscard]] bool isVector() const { return !svg_.empty(); }  ///< False for fromPixels.
  [[nodiscard]] std::uint64_t id() const { return id_; }         ///< Process-unique id (cache key).
  [[nodiscard]] int rasterCount() const { return rasterCount_; }  ///< Rasterisations so far.
  /// A hash of the SVG text (0 for raster sprites): the same art in another run has the same one.
  [[nodiscard]] std::uint64_t contentHash() const { return contentHash_; }
  /// New straight-alpha surface of the art stretched to width x height (native size for rasters).
  [[nodiscard]] SurfacePtr rasterise(int width, int height) const;
  /// The one opaque colour of art that is a single flat colour at every size (a plain white
  /// square), which the renderer fills instead of rasterising; empty for any other art.
  [[nodiscard]] std::optional<Color> flatColor() const;
  /// True once flatColor() has been worked out (it rasterises the art the first time).
  [[nodiscard]] bool flatColorKnown() const { return flatKnown_; }
  /// Parses the whole SVG now: true when it reads and its own size is nativeSize(); otherwise
  /// false and *error says why. For content checks; drawing needs no call.
  [[nodiscard]] bool validate(std::string* error = nullptr) const;

 private:
  class Document;
  Sprite(std::string svg, std::string name, SurfacePtr pixels, Vec2 nativeSize);
  /// The art at width x height from a parsed document (raster sprites: their pixels).
  [[nodiscard]] SurfacePtr render(const Document* doc, int width, int height) const;
  /// The SVG parsed now (empty for raster sprites, or when it does not parse: logged once).
  [[nodiscard]] Document parse() const;

  std::string svg_;   // the SVG text, empty for raster sprites
  std::string name_;  // for messages
  SurfacePtr pixels_; // raster sprites only
  Vec2 nativeSize_;
  std::uint64_t id_;
  std::uint64_t contentHash_ = 0;
  mutable int rasterCount_ = 0;
  mutable bool flatKnown_ = false;
  mutable std::optional<Color> flat_;
  mutable bool parseReported_ = false;
};

namespace render_detail {
/// The size the root element of an SVG declares in pixels (width and height as plain numbers or
/// "px", or else a viewBox), without parsing the document; empty when only a full parse can tell
/// (other units, percentages, entities, a doctype, no root element).
[[nodiscard]] std::optional<Vec2> declaredSvgSize(std::string_view svg);
}  // namespace render_detail

}  // namespace fp
