#pragma once
// An axis-aligned rectangle in any 2D space (pixels, canvas units, world units); y up.
#include "platform/core/Math.h"

namespace fp {

/// Rectangle by its bottom-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  [[nodiscard]] constexpr float xMin() const { return x; }                   ///< Left edge.
  [[nodiscard]] constexpr float yMin() const { return y; }                   ///< Bottom edge.
  [[nodiscard]] constexpr float xMax() const { return x + width; }           ///< Right edge.
  [[nodiscard]] constexpr float yMax() const { return y + height; }          ///< Top edge.
  [[nodiscard]] constexpr Vec2 min() const { return {x, y}; }                ///< Bottom-left corner.
  [[nodiscard]] constexpr Vec2 max() const { return {x + width, y + height}; }  ///< Top-right corner.
  [[nodiscard]] constexpr Vec2 size() const { return {width, height}; }      ///< Width and height.
  [[nodiscard]] constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }  ///< Middle point.
  /// True when p lies inside or on the edge.
  [[nodiscard]] constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace fp
