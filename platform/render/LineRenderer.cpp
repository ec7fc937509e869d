/*
 * Keeps a line's points and turns them into one polyline draw. Index and count arguments are
 * checked here, so a bad one is ignored or clamped. On drawing, each point goes from local to
 * world space if needed, then to pixels, while widths are scaled and colours tinted.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

namespace fp {

void LineRenderer::reservePositions(int n) {
  positions.reserve(size_t(n < 0 ? 0 : n));
  // Matching the capacity of positions lets draw fill pixels_ without allocating while the line
  // grows within it.
  pixels_.reserve(positions.capacity());
}

// A negative count becomes 0 first, since casting it to size_t would give a huge size.
void LineRenderer::setPositionCount(int n) { positions.resize(size_t(n < 0 ? 0 : n)); }

void LineRenderer::setPosition(int i, Vec3 p) {
  if (i >= 0 && i < positionCount()) positions[size_t(i)] = p;
}

Vec3 LineRenderer::getPosition(int i) const { return i >= 0 && i < positionCount() ? positions[size_t(i)] : Vec3{}; }

void LineRenderer::setPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }

std::vector<Vec2> LineRenderer::worldPoints() const {
  std::vector<Vec2> out;
  out.reserve(positions.size());
  const Affine* m = useWorldSpace ? nullptr : &transform().world();
  for (const Vec3& p : positions) out.push_back(m ? m->apply(p).xy() : p.xy());
  return out;
}

namespace {
// Alpha multiplies too: 0.5 times 0.5 draws at 0.25.
Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

Color LineRenderer::drawnStartColor() const {
  return sharedMaterial ? times(startColor, sharedMaterial->color("_Color")) : startColor;
}

Color LineRenderer::drawnEndColor() const {
  return sharedMaterial ? times(endColor, sharedMaterial->color("_Color")) : endColor;
}

void LineRenderer::draw(Renderer& renderer, const Affine2D& worldToPixels) {
  if (positions.size() < 2) return;
  std::vector<Vec2>& px = pixels_;
  // Clearing keeps the capacity for the next frame.
  px.clear();
  const Affine* m = useWorldSpace ? nullptr : &transform().world();
  for (const Vec3& p : positions) px.push_back(worldToPixels.apply(m ? m->apply(p).xy() : p.xy()));
  // Widths are world units; the camera maps them uniformly.
  const float scale = worldToPixels.scaleX();
  renderer.drawPolyline(px, startWidth * scale, endWidth * scale, drawnStartColor(), drawnEndColor(), numCapVertices);
}

}  // namespace fp
