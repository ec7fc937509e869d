/*
 * Kept out of the header, where Collider2D is only declared.
 */
#include "platform/physics/RaycastHit2D.h"

#include "platform/physics/Collider2D.h"

namespace fp {

SceneObject* RaycastHit2D::object() const { return collider ? &collider->object() : nullptr; }

}  // namespace fp
