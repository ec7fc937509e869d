#include "platform/render/PolylineMesh.h"

#include <algorithm>
#include <cmath>

namespace fp {

namespace {

// Joins with a smaller cosine between the normals (turns above about 120 degrees) are rounded,
// because their mitre would reach far beyond the line.
constexpr float kMitreMinCos = 0.5f;
// How far an opaque segment reaches into the next one, in pixels.
constexpr float kSeamOverlapPx = 1.0f;

Vec2 leftNormal(Vec2 dir) { return {-dir.y, dir.x}; }
Vec2 rotate(Vec2 v, float a) {
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}
  int add(Vec2 p, Color c) {
    mesh_.vertices.push_back({p, c});
    return static_cast<int>(mesh_.vertices.size()) - 1;
  }
  void triangle(int a, int b, int c) { mesh_.indices.insert(mesh_.indices.end(), {a, b, c}); }
  void quad(int a, int b, int c, int d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // A fan of `steps` triangles around centre from direction `from` turning by `angle`.
  void arc(Vec2 centre, Color color, Vec2 from, float angle, int steps) {
    const int hub = add(centre, color);
    int prev = add(centre + from, color);
    for (int k = 1; k <= steps; ++k) {
      const int next = add(centre + rotate(from, angle * k / steps), color);
      triangle(hub, prev, next);
      prev = next;
    }
  }

 private:
  Mesh& mesh_;
};

std::vector<Vec2> distinctPoints(std::span<const Vec2> points) {
  std::vector<Vec2> out;
  for (Vec2 p : points)
    if (out.empty() || (p - out.back()).sqrLength() > 1e-8f) out.push_back(p);
  return out;
}

struct Pair {
  int left, right;
};

}  // namespace

Mesh buildPolylineMesh(std::span<const Vec2> input, const PolylineStyle& style) {
  Mesh mesh;
  const std::vector<Vec2> pts = distinctPoints(input);
  const size_t n = pts.size();
  if (n < 2) return mesh;

  std::vector<float> along(n, 0);
  for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vec2::distance(pts[i - 1], pts[i]);
  std::vector<Vec2> dirs(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) dirs[i] = (pts[i + 1] - pts[i]).normalized();

  MeshBuilder build(mesh);
  std::vector<Pair> ends(n), starts(n);  // pair closing the incoming / opening the outgoing segment
  std::vector<float> halfWidth(n);
  std::vector<Color> colors(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = along[i] / along[n - 1];
    halfWidth[i] = std::max(0.0f, lerp(style.startWidth, style.endWidth, t)) * 0.5f;
    colors[i] = Color::lerp(style.startColor, style.endColor, t);
    const Vec2 p = pts[i];
    const float h = halfWidth[i];
    const Vec2 nIn = leftNormal(dirs[i == 0 ? 0 : i - 1]);
    const Vec2 nOut = leftNormal(dirs[i + 1 == n ? n - 2 : i]);
    const Vec2 mid = (nIn + nOut).normalized();
    const float cosHalf = Vec2::dot(mid, nIn);
    if (i == 0 || i + 1 == n || cosHalf >= kMitreMinCos) {
      const Vec2 m = (i == 0 || i + 1 == n) ? nIn * h : mid * (h / cosHalf);
      ends[i] = starts[i] = {build.add(p + m, colors[i]), build.add(p - m, colors[i])};
      continue;
    }
    ends[i] = {build.add(p + nIn * h, colors[i]), build.add(p - nIn * h, colors[i])};
    starts[i] = {build.add(p + nOut * h, colors[i]), build.add(p - nOut * h, colors[i])};
    // Fill the gap on the outer side of the turn with a round join.
    const Vec2 dIn = dirs[i - 1], dOut = dirs[i];
    const bool turnsLeft = dIn.x * dOut.y - dIn.y * dOut.x > 0;
    const Vec2 outerFrom = turnsLeft ? -nIn * h : nIn * h;
    const float turn = std::acos(std::clamp(Vec2::dot(dIn, dOut), -1.0f, 1.0f));
    const int steps = std::max(2, static_cast<int>(std::ceil(turn / (kPi / 12))));
    build.arc(p, colors[i], outerFrom, turnsLeft ? turn : -turn, steps);
  }
  // The software rasteriser leaves a hairline between triangles that only share an edge, which
  // shows as pale ticks across an opaque line; opaque segments overlap their neighbours instead.
  const bool opaque = style.startColor.a >= 1 && style.endColor.a >= 1;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (!opaque) {
      build.quad(starts[i].left, starts[i].right, ends[i + 1].right, ends[i + 1].left);
      continue;
    }
    const Vec2 o = dirs[i] * kSeamOverlapPx;
    const auto& v = mesh.vertices;
    const MeshVertex a = v[size_t(starts[i].left)], b = v[size_t(starts[i].right)];
    const MeshVertex c = v[size_t(ends[i + 1].right)], d = v[size_t(ends[i + 1].left)];
    const int ia = build.add(a.position - o, a.color), ib = build.add(b.position - o, b.color);
    const int ic = build.add(c.position + o, c.color), id = build.add(d.position + o, d.color);
    build.quad(ia, ib, ic, id);
  }

  if (style.capVertices > 0) {
    const Vec2 n0 = leftNormal(dirs.front()), n1 = leftNormal(dirs.back());
    build.arc(pts.front(), colors.front(), n0 * halfWidth.front(), kPi, style.capVertices);
    build.arc(pts.back(), colors.back(), -n1 * halfWidth.back(), kPi, style.capVertices);
  }
  return mesh;
}

}  // namespace fp
