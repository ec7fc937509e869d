/*
 * Finds the object of the other collider, null without one.
 */
#include "platform/physics/Collision2D.h"

#include "platform/physics/Collider2D.h"

namespace fp {

SceneObject* Collision2D::object() const { return collider ? &collider->object() : nullptr; }

}  // namespace fp
