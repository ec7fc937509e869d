/*
 * Forwards static physics queries to the current engine's PhysicsSystem. With no engine or no such
 * system, queries give an empty result and setGravity does nothing, so callers need no check of
 * their own.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace fp {
namespace {
// Looked up on each call and not kept, so the answer follows whichever engine is current.
PhysicsSystem* physics() { return Engine::hasCurrent() ? Engine::current().system<PhysicsSystem>() : nullptr; }
}  // namespace

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  PhysicsSystem* s = physics();
  return s ? s->raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  PhysicsSystem* s = physics();
  return s ? s->raycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

Collider2D* Physics2D::overlapPoint(Vec2 p, int layerMask) {
  PhysicsSystem* s = physics();
  return s ? s->overlapPoint(p, layerMask) : nullptr;
}

RaycastHit2D Physics2D::getRayIntersection(Vec3 origin, Vec3 direction, float distance, int layerMask) {
  PhysicsSystem* s = physics();
  return s ? s->rayIntersection(origin, direction, distance, layerMask) : RaycastHit2D{};
}

Vec2 Physics2D::gravity() {
  PhysicsSystem* s = physics();
  return s ? s->gravity() : Vec2{0, -9.81f};
}

void Physics2D::setGravity(Vec2 g) {
  // Without a system g is not remembered, and gravity() goes on answering (0, -9.81).
  if (PhysicsSystem* s = physics()) s->setGravity(g);
}

}  // namespace fp
