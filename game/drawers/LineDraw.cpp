/*
 * Takes the first default-layer hit between probe and entry marker as what blocks the line.
 */
#include "game/drawers/LineDraw.h"

#include "platform/physics/Physics2D.h"

namespace game {

fp::RaycastHit2D LineDraw::check(fp::SceneObject* probe) {
  auto hits = rayBack(probe, fp::Physics2D::kDefaultRaycastLayers);
  return hits.empty() ? fp::RaycastHit2D{} : hits.front();
}

}  // namespace game
