#pragma once
// A thick smooth polyline through a list of points, in world space or in the local space of
// its object. Widths are in world units; the drawn colour is start/end colour times the
// shared material's "_Color". numCapVertices > 0 gives rounded ends.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Drawable.h"
#include "platform/render/Material.h"

namespace fp {

class LineRenderer : public Component, public Drawable {
 public:
  std::vector<Vec3> positions;             ///< The points, world or local per useWorldSpace.
  float startWidth = 0.1f;                 ///< Width at the first point, world units.
  float endWidth = 0.1f;                   ///< Width at the last point, world units.
  Color startColor{};                      ///< Colour at the first point.
  Color endColor{};                        ///< Colour at the last point.
  int numCapVertices = 0;                  ///< Segments per round cap; 0 = flat ends.
  int numCornerVertices = 0;               ///< Kept for data; joins are always smooth.
  int sortingOrder = 0;                    ///< Higher draws later.
  bool useWorldSpace = true;               ///< Points are world points (else local to the object).
  std::shared_ptr<Material> sharedMaterial;  ///< Shared material; its "_Color" tints the line.

  [[nodiscard]] int positionCount() const { return int(positions.size()); }  ///< Number of points.
  /// Makes room for n points, so that a line growing point by point up to n allocates nothing.
  void reservePositions(int n);
  /// Resizes the point list; new points are (0, 0, 0).
  void setPositionCount(int n);
  /// Sets point i; out of range is ignored.
  void setPosition(int i, Vec3 p);
  /// Point i, or (0, 0, 0) out of range.
  [[nodiscard]] Vec3 getPosition(int i) const;
  /// Replaces every point.
  void setPositions(std::span<const Vec3> points);
  /// The points in world units.
  [[nodiscard]] std::vector<Vec2> worldPoints() const;
  /// Start and end colour after the material's tint.
  [[nodiscard]] Color drawnStartColor() const;
  [[nodiscard]] Color drawnEndColor() const;

  [[nodiscard]] DrawOrder drawOrder() const override { return {false, sortingOrder}; }
  void draw(Renderer& renderer, const Affine2D& worldToPixels) override;

 private:
  std::vector<Vec2> pixels_;  // the points in pixels, kept between frames

 public:

  template <class F>
  static void describe(F& f) {
    f.field("positions", &LineRenderer::positions)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor)
        .field("numCapVertices", &LineRenderer::numCapVertices)
        .field("numCornerVertices", &LineRenderer::numCornerVertices)
        .field("sortingOrder", &LineRenderer::sortingOrder)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("sharedMaterial", &LineRenderer::sharedMaterial);
  }
};

}  // namespace fp
