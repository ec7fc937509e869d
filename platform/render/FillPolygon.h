#pragma once
// The visible part of a filled rectangle as a polygon in the unit square (u right, v up).
#include <array>
#include <cstddef>
#include <initializer_list>

#include "platform/core/Math.h"
#include "platform/render/FillSpec.h"

namespace fp {

/// A convex polygon of at most eight points, held in place: drawing a fill allocates nothing.
class FillShape {
 public:
  FillShape() = default;
  FillShape(std::initializer_list<Vec2> points) {
    for (Vec2 p : points) push_back(p);
  }
  void push_back(Vec2 p) {
    if (count_ < points_.size()) points_[count_++] = p;
  }
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] Vec2 operator[](std::size_t i) const { return points_[i]; }
  [[nodiscard]] const Vec2* begin() const { return points_.data(); }
  [[nodiscard]] const Vec2* end() const { return points_.data() + count_; }

 private:
  std::array<Vec2, 8> points_{};
  std::size_t count_ = 0;
};

/// Polygon to triangulate as a fan from its first point; empty when nothing is visible.
[[nodiscard]] FillShape fillPolygon(const FillSpec& fill);

}  // namespace fp
