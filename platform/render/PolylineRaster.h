#pragma once
// Thick polylines rasterised on the CPU straight into the frame. A line is the union of its
// segments with round ends, so every join is round (and the caps too, unless asked flat), with
// a one-pixel anti-aliased edge. Each pixel takes the strongest cover any segment gives it, so
// a translucent line is blended once even where its segments overlap. The cover buffers are
// kept between draws: after the first frame a line allocates nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PolylineMesh.h"

struct SDL_Surface;

namespace fp {

/// Draws polylines into one target size; keeps its buffers for the next line.
class PolylineRaster {
 public:
  /// Blends the line through points (logical pixels, y up) over target, clipped to it. Width and
  /// colour follow distance along the line; capVertices 0 gives flat ends, any other count round ones.
  void draw(SDL_Surface* target, std::span<const Vec2> points, const PolylineStyle& style);

 private:
  void fitTo(int width, int height);

  std::vector<Vec2> points_;        // distinct points, y down
  std::vector<float> along_;        // distance along the line at each point
  std::vector<std::uint8_t> cover_;  // per frame pixel, 0 between draws
  std::vector<std::uint16_t> param_; // where along the line (0..65535) the strongest cover came from
  std::vector<int> rowBegin_, rowEnd_;  // touched columns per row, empty between draws
  int width_ = 0, height_ = 0;
};

}  // namespace fp
