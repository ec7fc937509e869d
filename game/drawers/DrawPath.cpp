#include "game/drawers/DrawPath.h"

#include <limits>

#include "game/level_play/Character.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics2D.h"

namespace game {

namespace {
constexpr float kUnlimited = std::numeric_limits<float>::infinity();
bool onFreeGround(const fp::RaycastHit2D& hit) {
  const fp::SceneObject* o = hit.object();
  return o && o->layer() == DrawPath::kFreeGroundLayer;
}
}  // namespace

void DrawPath::start() { tintMaterial(); }

float DrawPath::DistanceToLastPoint(fp::Vec2 point) const {
  const game::Character* c = Character.get();
  return c ? distanceFromLast(c->points, point) : std::numeric_limits<float>::infinity();
}

void DrawPath::onPointerDown(const fp::PointerEventData&) {
  if (!can_Draw) return;
  if (game::Character* c = Character.get()) c->points.clear();
  listPoint.clear();
  if (fp::SceneObject* holder = parent.get(); holder && holder->childCount() > 0) engine().destroy(holder->child(0));
  stopHolding = false;
  makeLine({.width = width, .capVertices = 90});
}

void DrawPath::onDrag(const fp::PointerEventData&) {
  if (stopHolding || !can_Draw) return;
  fp::Vec2 p;
  if (!pointerWorld(p) || alreadyListed(p)) return;
  grow(p);
  if (!probing()) return;

  const fp::RaycastHit2D surface = fp::Physics2D::raycast(p, {0, 0}, kUnlimited, Layer1);
  const fp::RaycastHit2D blocker = fp::Physics2D::raycast(p, {0, 0}, kUnlimited, fp::Physics2D::kDefaultRaycastLayers);
  if (!blocker) return;  // off the ground nothing else happens: no point, no obstacle test
  fp::SceneObject* other = blocker.object();
  fp::log::debug(other->tag() + "      " + object().tag());
  if (other->tag() == object().tag()) {
    stopHolding = true;
    return;
  }
  if (!collide && issame_exit) record(surface);
  if (onFreeGround(blocker)) {
    free(p, true);
  } else {
    fp::log::debug(other->name());
    blocked(other->name());
  }
}

// The walker gets the surface probe's hit points, never the line's.
void DrawPath::record(const fp::RaycastHit2D& surface) {
  if (surface && surface.object()) fp::log::debug(surface.object()->name());
  const fp::Vec2 q = surface ? surface.point : fp::Vec2{0, 0};
  game::Character* c = Character.get();
  if (c && DistanceToLastPoint(q) > 0.2f && !isOrigin(q)) c->points.push_back(q);
}

// Free ground is transparent to the way back as well: only what stands on other layers blocks it.
fp::RaycastHit2D DrawPath::check(fp::SceneObject* probe) {
  for (const fp::RaycastHit2D& hit : rayBack(probe, fp::Physics2D::kDefaultRaycastLayers))
    if (!onFreeGround(hit)) return hit;
  return {};
}

void DrawPath::onPointerUp(const fp::PointerEventData&) {
  // The crossing stays as it is, so a drag that ends blocked starts the next one blocked.
  collide = false;
  if (fp::SceneObject* ind = Indicator.get()) ind->setActive(false);
}

}  // namespace game
