#pragma once
// A frame's draw calls kept as a list before any pixel is written. Compared with the list of the
// frame the canvas holds, it gives the dirty region: the pixels some changed, added or removed
// draw touches; everything else is already right in the canvas and is not drawn again. Inside
// the dirty region, a draw wholly under a later opaque one (the background under a banner or a
// panel) is skipped, and so is the clear under an opaque draw that covers a dirty rectangle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Affine2D.h"
#include "platform/render/PolylineMesh.h"

namespace fp {

class CpuRaster;

/// Counters of the last frame drawn from its list.
struct FrameDrawStats {
  int commands = 0;           ///< Draws in the frame.
  int drawn = 0;              ///< Draws done (once per dirty rectangle they reach).
  int occluded = 0;           ///< Draws skipped in a dirty rectangle because a later opaque one covers them there.
  long long dirtyPixels = 0;  ///< Pixels drawn again; 0 when the frame equals the last one.
  long long hiddenPixels = 0; ///< Pixels of draws left out because a later opaque draw covers them.
};

namespace render_detail {

/// Frame pixels [x0, x1) x [y0, y1), y down.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  [[nodiscard]] bool empty() const { return x0 >= x1 || y0 >= y1; }
  [[nodiscard]] bool contains(const PixelBox& o) const {
    return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1;
  }
  [[nodiscard]] PixelBox intersect(const PixelBox& o) const {
    return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
  }
  bool operator==(const PixelBox&) const = default;
};

/// One draw, with everything needed to do it later and to tell it from another.
struct DrawCommand {
  enum class Kind : std::uint8_t {
    Copy,    ///< raster blended 1:1 (CpuRaster::blendInto)
    Mapped,  ///< raster sampled through map inside corners, tinted by colour
    Fill,    ///< box filled with colour
    Shape,   ///< corners filled with colour
    Line,    ///< points [firstPoint, firstPoint + pointCount) of the list, in style
  };
  Kind kind = Kind::Fill;
  const CpuRaster* raster = nullptr;
  int srcX = 0, srcY = 0, srcW = 0, srcH = 0, x = 0, y = 0;  // Copy
  bool flipX = false, flipY = false;
  Affine2D map;                       // Mapped: frame pixel -> raster pixel
  std::array<Vec2, 8> corners{};      // Mapped, Shape: frame pixels, y down
  int cornerCount = 0;
  std::uint32_t colour = 0;           // Mapped tint, Fill and Shape colour (straight ARGB)
  PixelBox box;                       // Fill
  std::size_t firstPoint = 0, pointCount = 0;
  PolylineStyle style;                // Line
  PixelBox bounds;                    // every pixel it may touch, within the frame
  PixelBox cover;                     // pixels it leaves opaque whatever lies under (may be empty)
  std::uint64_t identity = 0;         // hash of all of the above that decides its pixels
};

/// The lists of this frame and of the frame in the canvas, and the dirty region between them.
class FrameList {
 public:
  /// Sets the frame size (tiles of the dirty grid); forgets the canvas.
  void resize(int width, int height);
  /// Starts a frame cleared to clear (a pixel value): the list the canvas shows is kept to compare.
  void begin(std::uint32_t clear);
  /// Forgets what the canvas shows: the next frame is drawn whole.
  void invalidate() { canvasKnown_ = false; }
  /// Whether frames are compared with the last one at all (off: every frame is drawn whole).
  void setCompare(bool on) { compare_ = on; }

  /// A new draw at the end of the list; the caller fills it, then calls seal.
  DrawCommand& add();
  /// Works out the identity of the draw just added; drops it when it touches no pixel.
  void seal();
  /// Points of line draws, kept for the frame.
  std::vector<Vec2>& points() { return points_; }

  /// True when some draw of this frame is not done yet (or the frame's clear).
  [[nodiscard]] bool pending() const { return !executed_ || done_ < commands_.size(); }
  [[nodiscard]] std::uint32_t clearColour() const { return clear_; }

  /// The draws still to do, as rectangles (pixels, y down) and the draws for each. The first
  /// call of a frame compares with the canvas's list; later calls (after a read in mid-frame)
  /// draw only what was added since, over the whole frame.
  template <class Clear, class Draw, class Clip>
  void execute(int width, int height, Clear&& clear, Draw&& draw, Clip&& clip);

  [[nodiscard]] const FrameDrawStats& stats() const { return stats_; }

 private:
  void markDirty(const PixelBox& b);
  void findDirty();
  void buildRects(int width, int height);

  static constexpr int kTile = 32;
  // A hidden part smaller than this is drawn over anyway: cutting it out costs more draws than it saves.
  static constexpr long long kMinCutOut = 1024;
  static constexpr std::size_t kMaxPieces = 16;
  static long long area(const PixelBox& b) {
    return b.empty() ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
  }
  std::vector<DrawCommand> commands_, shown_;  // this frame; the frame the canvas shows
  std::vector<Vec2> points_;
  std::vector<std::uint8_t> dirty_;            // per tile
  std::vector<PixelBox> rects_;
  std::vector<int> opaque_;                    // indices of draws with a cover, in order
  int tilesX_ = 0, tilesY_ = 0;
  std::uint32_t clear_ = 0, shownClear_ = 0;
  bool canvasKnown_ = false, compare_ = true, executed_ = false;
  std::size_t done_ = 0;
  FrameDrawStats stats_;
};

template <class Clear, class Draw, class Clip>
void FrameList::execute(int width, int height, Clear&& clear, Draw&& draw, Clip&& clip) {
  const PixelBox frame{0, 0, width, height};
  if (!executed_) {
    stats_ = {};
    stats_.commands = static_cast<int>(commands_.size());
    findDirty();
    buildRects(width, height);
    opaque_.clear();
    for (std::size_t i = 0; i < commands_.size(); ++i)
      if (!commands_[i].cover.empty()) opaque_.push_back(static_cast<int>(i));
    for (const PixelBox& r : rects_) {
      stats_.dirtyPixels += static_cast<long long>(r.x1 - r.x0) * (r.y1 - r.y0);
      clip(r);
      // Draws before the last one that covers the whole rectangle cannot show in it.
      std::size_t first = 0;
      bool covered = false;
      for (auto k = opaque_.rbegin(); k != opaque_.rend(); ++k)
        if (commands_[static_cast<std::size_t>(*k)].cover.contains(r)) {
          first = static_cast<std::size_t>(*k);
          covered = true;
          break;
        }
      if (!covered) clear(r);
      for (std::size_t i = first; i < commands_.size(); ++i) {
        const DrawCommand& c = commands_[i];
        const PixelBox seen = c.bounds.intersect(r);
        if (seen.empty()) continue;
        bool hidden = false;
        for (int j : opaque_)
          if (static_cast<std::size_t>(j) > i && commands_[static_cast<std::size_t>(j)].cover.contains(seen)) {
            hidden = true;
            break;
          }
        if (hidden) {
          ++stats_.occluded;
          stats_.hiddenPixels += area(seen);
          continue;
        }
        // The parts later opaque draws hide are cut out (each at least kMinCutOut pixels): what is
        // left is drawn in clipped pieces.
        ++stats_.drawn;
        std::array<PixelBox, kMaxPieces> pieces{seen};
        std::size_t count = 1;
        for (int j : opaque_) {
          if (static_cast<std::size_t>(j) <= i) continue;
          const PixelBox& cover = commands_[static_cast<std::size_t>(j)].cover;
          if (area(cover.intersect(seen)) < kMinCutOut) continue;
          std::array<PixelBox, kMaxPieces> next;
          std::size_t n = 0;
          bool fits = true;
          for (std::size_t k = 0; k < count && fits; ++k) {
            const PixelBox p = pieces[k], under = cover.intersect(p);
            if (under.empty()) {
              next[n++] = p;
              continue;
            }
            const PixelBox parts[4] = {{p.x0, p.y0, p.x1, under.y0},
                                       {p.x0, under.y1, p.x1, p.y1},
                                       {p.x0, under.y0, under.x0, under.y1},
                                       {under.x1, under.y0, p.x1, under.y1}};
            for (const PixelBox& part : parts)
              if (!part.empty()) {
                if (n == kMaxPieces) {
                  fits = false;
                  break;
                }
                next[n++] = part;
              }
          }
          if (!fits) break;  // this cover is drawn over instead
          pieces = next;
          count = n;
        }
        if (count == 1 && pieces[0] == seen) {
          draw(c);
          continue;
        }
        long long left = 0;
        for (std::size_t k = 0; k < count; ++k) {
          left += area(pieces[k]);
          clip(pieces[k]);
          draw(c);
        }
        stats_.hiddenPixels += area(seen) - left;
        clip(r);
      }
    }
    executed_ = true;
  } else if (done_ < commands_.size()) {
    clip(frame);
    for (std::size_t i = done_; i < commands_.size(); ++i) {
      draw(commands_[i]);
      ++stats_.drawn;
    }
    stats_.commands = static_cast<int>(commands_.size());
  }
  clip(frame);
  done_ = commands_.size();
  canvasKnown_ = true;
}

}  // namespace render_detail
}  // namespace fp
