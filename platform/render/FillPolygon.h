#pragma once
// The visible part of a filled rectangle as a polygon in the unit square (u right, v up).
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/FillSpec.h"

namespace fp {

/// Polygon to triangulate as a fan from its first point; empty when nothing is visible.
[[nodiscard]] std::vector<Vec2> fillPolygon(const FillSpec& fill);

}  // namespace fp
