#pragma once
// The answer of a ray cast or point query.
#include "platform/core/Math.h"

namespace fp {

class Collider2D;
class SceneObject;

/// One hit; empty (false) when nothing was hit. The collider is valid until objects are destroyed.
struct RaycastHit2D {
  Collider2D* collider = nullptr;  ///< The collider hit, or null.
  Vec2 point{};                    ///< World point of the hit (the origin when the ray starts inside).
  Vec2 normal{};                   ///< Surface normal at the hit; zero for a point query.
  float distance = 0;              ///< Distance from the origin along the ray.
  /// The object of the collider hit, or null.
  [[nodiscard]] SceneObject* object() const;
  explicit operator bool() const { return collider != nullptr; }
};

}  // namespace fp
