#pragma once
// Queries against the 2D world of the current engine's PhysicsSystem. Triggers are hit too; the
// layer of a collider is its object's layer. Layer 2 ("Ignore Raycast") is left out by default.
#include <limits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/RaycastHit2D.h"

namespace fp {

class Physics2D {
 public:
  static constexpr int kIgnoreRaycastLayer = 2;                        ///< Left out of default queries.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);  ///< Every layer but 2.
  static constexpr int kAllLayers = ~0;                                ///< Every layer.

  /// Nearest hit along the ray. A zero direction is a point query (the collider containing
  /// `origin`); a ray starting inside a collider hits it at the origin, distance 0.
  [[nodiscard]] static RaycastHit2D raycast(Vec2 origin, Vec2 direction,
                                            float distance = std::numeric_limits<float>::infinity(),
                                            int layerMask = kDefaultRaycastLayers);
  /// Every hit along the ray, nearest first (colliders containing the origin first, at distance 0).
  [[nodiscard]] static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction,
                                                            float distance = std::numeric_limits<float>::infinity(),
                                                            int layerMask = kDefaultRaycastLayers);
  /// The collider containing `p`, or null; of several, the one whose object is nearest the camera (lowest z).
  [[nodiscard]] static Collider2D* overlapPoint(Vec2 p, int layerMask = kDefaultRaycastLayers);
  /// A 3D ray (e.g. from the camera through the pointer) against the flat world: each collider
  /// lies in the plane z = its object's z; the nearest crossing inside a collider wins.
  [[nodiscard]] static RaycastHit2D getRayIntersection(Vec3 origin, Vec3 direction,
                                                       float distance = std::numeric_limits<float>::infinity(),
                                                       int layerMask = kDefaultRaycastLayers);
  /// The world's gravity.
  [[nodiscard]] static Vec2 gravity();
  static void setGravity(Vec2 g);  ///< Sets the world's gravity.
};

}  // namespace fp
