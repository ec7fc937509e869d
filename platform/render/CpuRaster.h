#pragma once
// A straight-alpha raster kept on the CPU with, per row, its runs of opaque and partly
// transparent pixels (clear stretches are left out). A 1:1 draw then skips clear pixels,
// copies long opaque stretches and blends the rest, with the same arithmetic as SDL's own blitter,
// so the frame gets the same pixels as through SDL. Scaled, rotated or tinted draws use an
// SDL texture of the same pixels, made on first need.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Affine2D.h"
#include "platform/render/SurfacePtr.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fp {

namespace render_detail {
/// One run of a raster row: pixel columns [begin, end) of row `row`, all opaque or to be blended.
struct RasterRun {
  int row;
  int begin, end;
  bool opaque;  // every pixel opaque; otherwise blended pixel by pixel
};
/// src blended over dst (both ARGB, straight alpha) with the arithmetic every CPU draw uses: each
/// colour channel s*a/256 + d*(255-a)/256 (alpha a*255/256 + da*(255-a)/256), both terms floored;
/// opaque source is copied, clear is skipped.
[[nodiscard]] inline std::uint32_t blendArgb(std::uint32_t s, std::uint32_t d) {
  const std::uint32_t a = s >> 24;
  if (a == 0) return d;
  if (a == 255) return s;
  const std::uint32_t inv = 255 - a;
  std::uint32_t out = ((a * 255 >> 8) + ((d >> 24) * inv >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((s >> shift) & 255) * a >> 8) + (((d >> shift) & 255) * inv >> 8)) << shift;
  return out;
}
/// Blends one colour (rgb, alpha 0..255) over n pixels of out, each weighted by its cover byte
/// (alpha * cover / 255, rounded), and sets the cover bytes back to 0.
void blendCoverage(std::uint32_t* out, std::uint8_t* cover, int n, std::uint32_t rgb, int alpha);
}  // namespace render_detail

/// CPU pixels of a cached image, blended 1:1 into the frame without SDL's per-pixel blitter.
class CpuRaster {
 public:
  /// Which loop blendInto, drawMapped and fillRect use; every choice gives the same pixels.
  enum class Kernel {
    Best,      ///< Avx2 when the processor has it, else Baseline.
    Baseline,  ///< Four pixels at a time with SSE2 (one at a time without it).
    Avx2,      ///< Eight pixels at a time; only valid when hasAvx2().
  };
  /// True when this processor can run Kernel::Avx2.
  [[nodiscard]] static bool hasAvx2();

  /// Takes a surface in the backend's pixel format (straight alpha) and indexes its runs.
  explicit CpuRaster(SurfacePtr pixels);
  ~CpuRaster();
  CpuRaster(const CpuRaster&) = delete;
  CpuRaster& operator=(const CpuRaster&) = delete;

  [[nodiscard]] int width() const;                          ///< Width in pixels.
  [[nodiscard]] int height() const;                         ///< Height in pixels.
  [[nodiscard]] bool isOpaque() const { return opaque_; }   ///< True when every pixel has full alpha.
  [[nodiscard]] std::uint64_t serial() const { return serial_; }  ///< Process-unique, never reused.
  [[nodiscard]] SDL_Surface* surface() const { return pixels_.get(); }  ///< The pixels, rows top to bottom.
  [[nodiscard]] bool hasTexture() const { return texture_ != nullptr; }  ///< True once the SDL upload exists.
  /// Pixel bytes held: the raster, plus the SDL upload once made.
  [[nodiscard]] std::size_t bytes() const;
  /// The SDL texture of these pixels (blended, linear filter), uploaded on the first call; null on failure.
  [[nodiscard]] SDL_Texture* texture(SDL_Renderer* renderer);
  /// Blends src (raster pixels, y down) over target with its top-left at (x, y), mirrored as asked,
  /// clipped to the target's clip rectangle.
  void blendInto(SDL_Surface* target, const SDL_Rect& src, int x, int y, bool flipX, bool flipY,
                 Kernel kernel = Kernel::Best) const;
  /// Draws the raster through any map: every frame pixel whose centre lies inside polygon (frame
  /// pixels, y down; simple, not necessarily convex) takes the raster sampled bilinearly at
  /// frameToRaster(centre) (raster pixels, y down, clamped to the edge), multiplied by tint
  /// (straight ARGB) and blended over, clipped to the target's clip rectangle. A map that puts
  /// pixel centres on texel centres copies texels exactly. Rotated, scaled and tinted draws all
  /// come here; the first call makes a premultiplied copy of the pixels (counted in bytes()).
  /// Every kernel gives the same pixels.
  void drawMapped(SDL_Surface* target, const Affine2D& frameToRaster, const Vec2* polygon, int corners,
                  std::uint32_t tint, Kernel kernel = Kernel::Best) const;
  /// Makes the premultiplied copy drawMapped samples (once); bytes() grows by the raster's size.
  void makeMappedCopy() const;
  /// True once that copy exists.
  [[nodiscard]] bool hasMappedCopy() const { return !premultiplied_.empty(); }
  /// Blends one straight ARGB colour over every frame pixel whose centre lies inside polygon
  /// (frame pixels, y down), clipped to the target's clip rectangle.
  static void fillShape(SDL_Surface* target, const Vec2* polygon, int corners, std::uint32_t argb);
  /// Fills rect (target pixels, y down; clipped to the target's clip rectangle) with one straight-alpha
  /// ARGB colour, blended with the same arithmetic as blendInto: a full-screen dim is a plain pass.
  static void fillRect(SDL_Surface* target, const SDL_Rect& rect, std::uint32_t argb, Kernel kernel = Kernel::Best);

 private:
  SurfacePtr pixels_;
  std::vector<render_detail::RasterRun> runs_;
  std::vector<int> rowStart_;  // runs of row y are runs_[rowStart_[y] .. rowStart_[y + 1])
  bool opaque_ = true;
  std::uint64_t serial_;
  SDL_Texture* texture_ = nullptr;
  mutable std::vector<std::uint32_t> premultiplied_;  // made by the first drawMapped
};

}  // namespace fp
