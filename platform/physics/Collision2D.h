#pragma once
// What a solid contact tells each of its two sides.
#include "platform/core/Math.h"

namespace fp {

class Collider2D;
class SceneObject;

/// A solid contact seen from one side: `collider` is the other side, `otherCollider` the receiver's.
struct Collision2D {
  Collider2D* collider = nullptr;       ///< The collider touched (the other one); valid for the call only.
  Collider2D* otherCollider = nullptr;  ///< The receiver's own collider.
  Vec2 point{};                         ///< A world point of the contact.
  Vec2 relativeVelocity{};              ///< Velocity of `collider`'s body minus the receiver's, when it began.
  /// The object of the collider touched.
  [[nodiscard]] SceneObject* object() const;
};

}  // namespace fp
