#pragma once
// A 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty) from a drawable's local space
// to logical pixels; columns (a, b) and (c, d) are the images of the local x and y axes.
#include <cmath>

#include "platform/core/Math.h"

namespace fp {

/// Column-major 2D affine transform; the default is the identity.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  /// The identity map.
  [[nodiscard]] static constexpr Affine2D identity() { return {}; }
  /// A pure translation.
  [[nodiscard]] static constexpr Affine2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  /// A pure scale about the origin; a negative factor mirrors that axis.
  [[nodiscard]] static constexpr Affine2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  /// A counter-clockwise rotation (y up) about the origin.
  [[nodiscard]] static Affine2D rotation(float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
  }
  /// Translation * rotation * scale: the usual object transform.
  [[nodiscard]] static Affine2D trs(Vec2 position, float radians, Vec2 scale) {
    return translation(position) * rotation(radians) * scaling(scale);
  }

  /// Composition: (this * o)(p) == this(o(p)).
  [[nodiscard]] constexpr Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  /// Maps a point.
  [[nodiscard]] constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  /// Maps a direction (no translation).
  [[nodiscard]] constexpr Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  /// Determinant; negative when the map mirrors.
  [[nodiscard]] constexpr float determinant() const { return a * d - b * c; }
  /// Inverse map; the identity if this one is singular.
  [[nodiscard]] constexpr Affine2D inverse() const {
    const float det = determinant();
    if (det == 0) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  /// Length of the image of the local x axis (pixels per local unit along x).
  [[nodiscard]] float scaleX() const { return std::sqrt(a * a + b * b); }
  /// Length of the image of the local y axis.
  [[nodiscard]] float scaleY() const { return std::sqrt(c * c + d * d); }
  constexpr bool operator==(const Affine2D&) const = default;
};

}  // namespace fp
