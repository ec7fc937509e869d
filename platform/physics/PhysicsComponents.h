#pragma once
// Registers Rigidbody2D, BoxCollider2D and CircleCollider2D with the component registry.

namespace fp {

/// Makes the physics components loadable by name from scene and template files; call once at start.
void registerPhysicsComponents();

}  // namespace fp
