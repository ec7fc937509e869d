#pragma once
// A straight-alpha raster kept on the CPU with, per row, its runs of opaque and partly
// transparent pixels (clear stretches are left out). A 1:1 draw then skips clear pixels,
// copies opaque ones and blends only the rest, with the same arithmetic as SDL's own blitter,
// so the frame gets the same pixels as through SDL. Scaled, rotated or tinted draws use an
// SDL texture of the same pixels, made on first need.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/SurfacePtr.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fp {

/// CPU pixels of a cached image, blended 1:1 into the frame without SDL's per-pixel blitter.
class CpuRaster {
 public:
  /// Takes a surface in the backend's pixel format (straight alpha) and indexes its runs.
  explicit CpuRaster(SurfacePtr pixels);
  ~CpuRaster();
  CpuRaster(const CpuRaster&) = delete;
  CpuRaster& operator=(const CpuRaster&) = delete;

  [[nodiscard]] int width() const;                          ///< Width in pixels.
  [[nodiscard]] int height() const;                         ///< Height in pixels.
  [[nodiscard]] bool isOpaque() const { return opaque_; }   ///< True when every pixel has full alpha.
  [[nodiscard]] SDL_Surface* surface() const { return pixels_.get(); }  ///< The pixels, rows top to bottom.
  [[nodiscard]] bool hasTexture() const { return texture_ != nullptr; }  ///< True once the SDL upload exists.
  /// Pixel bytes held: the raster, plus the SDL upload once made.
  [[nodiscard]] std::size_t bytes() const;
  /// The SDL texture of these pixels (blended, linear filter), uploaded on the first call; null on failure.
  [[nodiscard]] SDL_Texture* texture(SDL_Renderer* renderer);
  /// Blends src (raster pixels, y down) over target with its top-left at (x, y), mirrored as asked,
  /// clipped to the target's clip rectangle.
  void blendInto(SDL_Surface* target, const SDL_Rect& src, int x, int y, bool flipX, bool flipY) const;

 private:
  struct Run {
    int begin, end;  // pixel columns [begin, end)
    bool opaque;     // every pixel opaque; otherwise blended pixel by pixel
  };
  SurfacePtr pixels_;
  std::vector<Run> runs_;
  std::vector<int> rowStart_;  // runs of row y are runs_[rowStart_[y] .. rowStart_[y + 1])
  bool opaque_ = true;
  SDL_Texture* texture_ = nullptr;
};

}  // namespace fp
