#include "platform/render/FillPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fp {

namespace {

constexpr float kTwoPi = 2 * kPi;

struct Sweep {
  Vec2 centre;
  float low;    // the sweep covers [low, low + total], counter-clockwise
  float total;  // the full sweep of this method
};

// Centre and angle range of each radial method for origin 0..3.
Sweep radialSweep(FillMethod method, int origin) {
  origin = ((origin % 4) + 4) % 4;
  static constexpr std::array<float, 4> cornerLow{0, -kPi / 2, kPi, kPi / 2};
  if (method == FillMethod::Radial90) {
    static constexpr std::array<Vec2, 4> corners{Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}};
    return {corners[origin], cornerLow[origin], kPi / 2};
  }
  if (method == FillMethod::Radial180) {
    static constexpr std::array<Vec2, 4> edges{Vec2{0.5f, 0}, Vec2{0, 0.5f}, Vec2{0.5f, 1}, Vec2{1, 0.5f}};
    return {edges[origin], cornerLow[origin], kPi};
  }
  // Radial360 starts at the bottom, right, top or left; the range ends there a turn later.
  static constexpr std::array<float, 4> start{-kPi / 2, 0, kPi / 2, kPi};
  return {{0.5f, 0.5f}, start[origin] - kTwoPi, kTwoPi};
}

// Where a ray from c (inside or on the unit square) leaves the square.
Vec2 rayExit(Vec2 c, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  if (std::fabs(dx) < 1e-6f) dx = 0;
  if (std::fabs(dy) < 1e-6f) dy = 0;
  float t = 1e9f;
  if (dx > 0) t = std::min(t, (1 - c.x) / dx);
  if (dx < 0) t = std::min(t, -c.x / dx);
  if (dy > 0) t = std::min(t, (1 - c.y) / dy);
  if (dy < 0) t = std::min(t, -c.y / dy);
  return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

// The wedge [from, from + sweep] (counter-clockwise) of the square around c.
FillShape wedge(Vec2 c, float from, float sweep) {
  FillShape poly{c, rayExit(c, from)};
  std::array<std::pair<float, Vec2>, 4> inside;
  std::size_t count = 0;
  for (Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}}) {
    const Vec2 d = corner - c;
    if (d.sqrLength() < 1e-10f) continue;
    float rel = std::atan2(d.y, d.x) - from;
    rel -= kTwoPi * std::floor(rel / kTwoPi);
    if (rel > 1e-5f && rel < sweep - 1e-5f) inside[count++] = {rel, corner};
  }
  // At most four corners: sorted by insertion (std::sort on this short array draws a false
  // out-of-bounds warning from g++ 12).
  for (std::size_t i = 1; i < count; ++i)
    for (std::size_t j = i; j > 0 && inside[j].first < inside[j - 1].first; --j) std::swap(inside[j], inside[j - 1]);
  for (std::size_t i = 0; i < count; ++i) poly.push_back(inside[i].second);
  poly.push_back(rayExit(c, from + sweep));
  return poly;
}

}  // namespace

FillShape fillPolygon(const FillSpec& fill) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  const bool fromEnd = fill.origin % 2 == 1;
  switch (fill.method) {
    case FillMethod::None:
      return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    case FillMethod::Horizontal: {
      if (amount <= 0) return {};
      const float u0 = fromEnd ? 1 - amount : 0, u1 = fromEnd ? 1 : amount;
      return {{u0, 0}, {u1, 0}, {u1, 1}, {u0, 1}};
    }
    case FillMethod::Vertical: {
      if (amount <= 0) return {};
      const float v0 = fromEnd ? 1 - amount : 0, v1 = fromEnd ? 1 : amount;
      return {{0, v0}, {1, v0}, {1, v1}, {0, v1}};
    }
    default: {
      if (amount <= 0) return {};
      const Sweep s = radialSweep(fill.method, fill.origin);
      const float sweep = amount * s.total;
      // Clockwise fills grow downwards from the top of the range, counter-clockwise ones upwards.
      return wedge(s.centre, fill.clockwise ? s.low + s.total - sweep : s.low, sweep);
    }
  }
}

}  // namespace fp
