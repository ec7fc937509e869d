#pragma once
// The drawing backend. Every call is given in one logical frame of width x height pixels with
// the origin at the bottom left and y up. The pixels are drawn through a device scale s (1
// headless) into a frame of round(s * width) x round(s * height): a window draws at its own
// pixel size instead of drawing the logical frame whole and shrinking it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Affine2D.h"
#include "platform/render/FillPolygon.h"
#include "platform/render/FillSpec.h"
#include "platform/render/FrameList.h"
#include "platform/render/PolylineRaster.h"
#include "platform/render/SurfacePtr.h"
#include "platform/render/TextAlign.h"
#include "platform/render/TextureCache.h"

struct SDL_Color;
struct SDL_Rect;

namespace fp {

class CpuRaster;
class Font;
class Sprite;
class Texture;
class WindowPresenter;

/// A whole-pixel size.
struct RasterSize {
  int width = 0, height = 0;
  bool operator==(const RasterSize&) const = default;
};

/// Draws sprites, textures, rectangles, polylines and text into a logical frame.
class Renderer {
 public:
  /// An offscreen software renderer; needs no display. Null only if out of memory. A device
  /// scale below 1 (clamped to 1/64..1) draws the logical frame into a smaller one, as a window does.
  static std::unique_ptr<Renderer> createHeadless(int width, int height, float deviceScale = 1);
  /// A portrait window showing a width x height frame; null and a plain *error without a display.
  static std::unique_ptr<Renderer> createWindow(std::string title, int width, int height, std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  [[nodiscard]] int width() const { return width_; }    ///< Logical width in pixels.
  [[nodiscard]] int height() const { return height_; }  ///< Logical height in pixels.
  [[nodiscard]] float deviceScale() const { return scale_; }  ///< Frame pixels per logical pixel (at most 1).
  [[nodiscard]] int frameWidth() const { return frameW_; }     ///< Width of the drawn frame in pixels.
  [[nodiscard]] int frameHeight() const { return frameH_; }    ///< Height of the drawn frame in pixels.
  [[nodiscard]] bool isWindowed() const { return presenter_ != nullptr; }  ///< True when made by createWindow.
  [[nodiscard]] const WindowPresenter* presenter() const { return presenter_.get(); }  ///< The window's side; null headless.

  /// Starts a frame cleared to clear. The clear is done by the first draw that does not cover it:
  /// an opaque full-frame background is copied over the last frame without one. A window whose
  /// new size has settled gets its frame at the new device scale here (drawn whole, every
  /// raster made again).
  void beginFrame(Color clear);
  /// Starts drawing again the frame last begun, without counting a new frame: a frame that was
  /// measured (below) and is now read is drawn with the same choices as if drawn at its time.
  void beginRedraw(Color clear);
  /// While on, the draw calls of a frame write no pixel and keep only what later frames depend
  /// on (the sizes each sprite had, the rasters it needs); endFrame must not be called.
  void setMeasureOnly(bool on) { measureOnly_ = on; }
  [[nodiscard]] bool measuringOnly() const { return measureOnly_; }  ///< Set by setMeasureOnly.
  /// Draws the local rectangle of size, with pivot (0..1, bottom left 0,0) at the local origin, through toPixels.
  void drawSprite(const Sprite& sprite, const Affine2D& toPixels, Vec2 size, Vec2 pivot = {0.5f, 0.5f},
                  Color tint = {}, const FillSpec& fill = {});
  /// Same as drawSprite for a raster texture (scaled, not re-rasterised).
  void drawTexture(const Texture& texture, const Affine2D& toPixels, Vec2 size, Vec2 pivot = {0.5f, 0.5f},
                   Color tint = {}, const FillSpec& fill = {});
  /// A solid colour quad placed like drawSprite.
  void drawRect(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color color, const FillSpec& fill = {});
  /// A thick polyline in logical pixels; width and colour run from start to end; capVertices 0 = flat ends.
  void drawPolyline(std::span<const Vec2> pointsPx, float startWidthPx, float endWidthPx, Color startColor,
                    Color endColor, int capVertices);
  /// Text wrapped at the rect's width, placed by align, clipped to rect; glyph runs are cached.
  void drawText(const Font& font, int sizePx, std::string_view utf8, const PixelRect& rect, TextAlign align,
                Color color);
  void endFrame();  ///< Finishes the frame; a window shows it.

  /// Writes the current frame as a PNG at the frame's size (a window's at the window's); false
  /// (and an error log) on failure.
  bool savePng(const std::string& path);
  /// The frame's colour at logical (x, y), bottom-left origin: the frame pixel under the logical
  /// pixel's centre. Transparent black outside.
  [[nodiscard]] Color readPixel(int x, int y) const;
  /// The frame's colour at frame pixel (x, y), bottom-left origin; transparent black outside.
  [[nodiscard]] Color readFramePixel(int x, int y) const;
  /// Window coordinates (SDL points, y down) to logical pixels; identity with y flipped when headless.
  [[nodiscard]] Vec2 windowToLogical(Vec2 windowPoint) const;

  /// Raster size a sprite gets when drawn with toPixels and size (at least 1 x 1, capped at 4096).
  [[nodiscard]] static RasterSize rasterSize(const Affine2D& toPixels, Vec2 size);
  /// The cached raster of sprite at pixelWidth x pixelHeight (opaque identity), or null.
  [[nodiscard]] const void* cachedSpriteRaster(const Sprite& sprite, int pixelWidth, int pixelHeight) const;
  [[nodiscard]] const TextureCacheStats& cacheStats() const { return cache_.stats(); }  ///< Cache counters.
  /// Texture memory bound; the default is six frames' worth of pixels (47 MiB at 1080x1920).
  void setCacheBudget(std::size_t bytes) {
    budgetChosen_ = true;
    cache_.setBudget(bytes);
  }
  void clearCaches();  ///< Drops every cached texture (after doing the draws recorded so far).
  /// Whether a frame is compared with the last one drawn, so that only the pixels of draws that
  /// changed are drawn again (on by default; off draws every frame whole, for comparisons).
  void setDirtyRegions(bool on) { list_.setCompare(on); }
  /// What the last frame drew: its draws, those done, those hidden under opaque ones, pixels redrawn.
  [[nodiscard]] const FrameDrawStats& frameStats() const { return list_.stats(); }

 private:
  // Raster sizes asked for in one frame, as hashed (sprite, width, height); a fixed table, so
  // keeping track allocates nothing. A full table forgets, which only softens a draw. A frame
  // uses a few dozen slots: clearing empties those, not the whole table.
  class SizeSet {
   public:
    void clear();
    void insert(std::uint64_t key);
    [[nodiscard]] bool contains(std::uint64_t key) const;

   private:
    std::array<std::uint64_t, 1024> slots_{};
    std::array<std::uint16_t, 1024> used_{};  // the slots filled, in order
    std::size_t usedCount_ = 0;
  };

  Renderer(int width, int height, float scale, SurfacePtr canvas);
  /// Draws from now on at device scale scale, into a new frame; false (and the old scale kept)
  /// without memory for it.
  bool rescale(float scale);
  /// toPixels followed by the device scale: logical pixels to frame pixels, y up.
  [[nodiscard]] Affine2D toDevice(const Affine2D& toPixels) const;
  void fillQuad(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color color, const FillSpec& fill);
  bool fillAxisAligned(const Affine2D& toPixels, Vec2 size, Vec2 pivot, SDL_Color color, const FillShape& poly);
  /// Frame pixel (y down) of the point uv of the unit square of a quad placed like drawSprite.
  [[nodiscard]] Vec2 framePoint(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Vec2 uv) const;
  /// A cached raster (key) drawn as drawSprite places it: copied 1:1 when it can be, else sampled.
  void drawRasterQuad(const CpuRaster& raster, const TextureKey& key, const Affine2D& toPixels, Vec2 size, Vec2 pivot,
                      Color tint, const FillSpec& fill);
  bool blendRaster(const CpuRaster& raster, const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color tint,
                   const FillSpec& fill);
  /// Does the draws recorded and not done yet (a frame's draws wait for its end or a read).
  void flush();
  void execute(const render_detail::DrawCommand& c);
  [[nodiscard]] render_detail::PixelBox frameBox(float x0, float y0, float x1, float y1) const;
  void recordCopy(const CpuRaster& raster, const SDL_Rect& src, int x, int y, bool flipX, bool flipY);
  void recordMapped(const CpuRaster& raster, const Affine2D& map, const Vec2* corners, int count, std::uint32_t tint);
  void recordCorners(render_detail::DrawCommand& c, const Vec2* corners, int count);
  void recordFill(const SDL_Rect& rect, std::uint32_t argb);
  [[nodiscard]] CpuRaster* spriteRaster(const Sprite& sprite, const Affine2D& toPixels, Vec2 size, TextureKey& key);
  /// The cached raster for key, made now if missing; a measured frame only notes that it would be.
  [[nodiscard]] CpuRaster* rasterFor(const Sprite& sprite, const TextureKey& key);
  [[nodiscard]] bool haveRaster(const TextureKey& key);
  [[nodiscard]] const CpuRaster* textRaster(const Font& font, int sizePx, std::string_view utf8, int wrapWidth,
                                            HAlign align);

  int width_, height_;    // logical
  float scale_;           // frame pixels per logical pixel
  int frameW_, frameH_;   // the canvas
  SurfacePtr canvas_;
  std::unique_ptr<WindowPresenter> presenter_;
  TextureCache cache_;
  PolylineRaster lines_;
  render_detail::FrameList list_;  // this frame's draws, and the last frame's to compare with
  bool measureOnly_ = false;
  bool budgetChosen_ = false;   // setCacheBudget was called: a new scale keeps that budget
  bool canvasChanged_ = false;  // a pixel was written since the window last got the frame
  std::uint64_t frame_ = 0;
  std::unordered_map<std::uint64_t, std::uint64_t> spriteFirstFrame_;  // sprite id -> frame it was first drawn
  SizeSet sizeSets_[2];  // the last frame's and this frame's, by turns (swapping 8 KB tables cost more)
  int thisFrameSizes_ = 0;
  std::unordered_set<std::uint64_t> measuredRasters_;  // rasters measured frames would have made
};

}  // namespace fp
