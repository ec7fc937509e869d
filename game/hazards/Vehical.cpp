/*
 * Sends the vehicle back to its road's queue when it meets a collider tagged Obstacles or Barrier;
 * without a live road nothing happens.
 */
#include "game/hazards/Vehical.h"

#include "game/hazards/Road.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"

namespace game {

void Vehical::onEnable() { rb = object().getComponent<fp::Rigidbody2D>(); }

void Vehical::onTriggerEnter(fp::Collider2D& other) {
  const std::string& tag = other.object().tag();
  if (tag != "Obstacles" && tag != "Barrier") return;
  if (Road* road = _road.get()) road->Enque_Vehical(*this);
}

}  // namespace game
