/*
 * Ties each physics component type to the name scene data uses for it, so loading such data
 * depends on this having run first.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace fp {

void registerPhysicsComponents() {
  auto& r = ComponentRegistry::get();
  r.add<Rigidbody2D>("Rigidbody2D");
  r.add<BoxCollider2D>("BoxCollider2D");
  r.add<CircleCollider2D>("CircleCollider2D");
}

}  // namespace fp
