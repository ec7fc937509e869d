#pragma once
// Triangles of a thick polyline: width and colour vary with distance along it, joins are
// mitred (rounded when sharp) and caps are round or flat.
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace fp {

/// One coloured vertex in logical pixels (y up).
struct MeshVertex {
  Vec2 position;  ///< Logical pixels.
  Color color;    ///< Vertex colour, interpolated across triangles.
};

/// An indexed triangle list.
struct Mesh {
  std::vector<MeshVertex> vertices;  ///< Shared vertices.
  std::vector<int> indices;          ///< Three per triangle.
};

/// The style of a polyline.
struct PolylineStyle {
  float startWidth = 1;   ///< Full width at the first point.
  float endWidth = 1;     ///< Full width at the last point.
  Color startColor;       ///< Colour at the first point.
  Color endColor;         ///< Colour at the last point.
  int capVertices = 0;    ///< Segments of each round cap; 0 for flat ends.
};

/// Builds the mesh; fewer than two distinct points give an empty mesh.
[[nodiscard]] Mesh buildPolylineMesh(std::span<const Vec2> points, const PolylineStyle& style);

}  // namespace fp
