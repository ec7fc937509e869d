/*
 * Wipes the held body's motion every frame, then adds a push of pushForce along the line from this
 * object to it. A contact with a tagged obstacle that has a rigid body makes this object's own
 * body the held one. Until a body is set, update does nothing.
 */
#include "game/hazards/Obstacles.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"

namespace game {

namespace {

bool isObstacleTag(const std::string& tag) { return tag == "Obstacles" || tag == "RemoveObs"; }

// The body the touched collider moves with: on its object or, for a collider on a child, above it.
bool hasBody(const fp::Collision2D& c) {
  if (c.collider && c.collider->attachedRigidbody()) return true;
  fp::SceneObject* o = c.object();
  return o && o->getComponent<fp::Rigidbody2D>();
}

}  // namespace

void Obstacles::onCollisionBegin(const fp::Collision2D& c) {
  fp::SceneObject* other = c.object();
  if (!other || !isObstacleTag(other->tag())) return;
  fp::log::debug("Enter");
  if (!hasBody(c)) return;
  obstacle = object().getComponent<fp::Rigidbody2D>();
  fp::log::debug("Enter2");
}

void Obstacles::onCollisionEnd(const fp::Collision2D& c) {
  fp::SceneObject* other = c.object();
  if (!other || !isObstacleTag(other->tag())) return;
  fp::log::debug("Exit");
  if (hasBody(c)) fp::log::debug("Exit2");
}

void Obstacles::update() {
  fp::Rigidbody2D* body = obstacle.get();
  if (!body) return;
  body->setVelocity({0, 0});
  body->setAngularVelocity(0);
  const fp::Vec3 from = transform().position();
  const fp::Vec3 d = body->transform().position() - from;
  const float len = d.length();
  // The limit avoids dividing by zero. When the held body is this object's own, the positions
  // coincide and no push is added. With d = (3, 4, 0), len is 5, dir is (0.6, 0.8), and a
  // pushForce of 2 adds (1.2, 1.6).
  const fp::Vec3 dir = len > 0.00001f ? d * (1.0f / len) : fp::Vec3{};
  body->addForceAtPosition({dir.x * pushForce, dir.y * pushForce}, {from.x, from.y});
}

}  // namespace game
