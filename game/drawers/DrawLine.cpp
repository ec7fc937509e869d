/*
 * Records spaced points while a line is drawn and walks the Player body along them after release.
 * Each Move_Player starts one tween, whose completion raises count and calls Move_Player again.
 * Past the last point, a final tween goes to the end of the line and sets count back to 0.
 */
#include "game/drawers/DrawLine.h"

#include <limits>
#include <string>

#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

namespace game {

float DrawLine::DistanceToLastPoint(fp::Vec2 point) const { return distanceFromLast(points, point); }

float DrawLine::CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const {
  if (points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec2::distance(point1, point2);
}

void DrawLine::recordPoint() {
  if (listPoint.empty()) return;
  const fp::Vec2 q = listPoint.back();
  const float d = DistanceToLastPoint(q);
  fp::log::debug(std::to_string(d));
  // With no points yet the distance is infinite, so the first one passes the spacing test.
  if (d > 0.2f && !isOrigin(q)) points.push_back(q);
}

fp::RaycastHit2D DrawLine::check(fp::SceneObject* probe) {
  auto hits = rayBack(probe, Layers);
  if (hits.empty()) return {};
  if (const fp::SceneObject* o = hits.front().object()) fp::log::debug("Collider with   " + o->name());
  return hits.front();
}

void DrawLine::released() {
  // One walk at a time: a release during a walk takes it over from where the body is.
  walk_.kill();
  Move_Player();
}

void DrawLine::Move_Player() {
  fp::SceneObject* player = Player.get();
  fp::Rigidbody2D* body = player ? player->getComponent<fp::Rigidbody2D>() : nullptr;
  if (!body) return;
  fp::Handle<DrawLine> self(this);  // the body may outlive this drawer
  if (count < int(points.size())) {
    const fp::Vec2 target = points[size_t(count)];
    // A segment of 2 units takes 0.5 s. The first move has no previous point to measure from and
    // takes 0.1 s whatever its length.
    const float duration = count == 0 ? 0.1f : CaluculateTime(points[size_t(count - 1)], target) * 0.25f;
    walk_ = fp::Tweens::moveBody(*body, target, duration).setEase(fp::Ease::Linear).onComplete([self] {
      if (DrawLine* d = self.get()) {
        d->count++;
        d->Move_Player();
      }
    });
    return;
  }
  fp::log::debug("MakeDecision");
  if (listPoint.empty()) return;
  // recordPoint drops points too close to the last one, so the line's end may be missing from
  // points; this short move covers the rest.
  walk_ = fp::Tweens::moveBody(*body, listPoint.back(), 0.1f).setEase(fp::Ease::Linear).onComplete([self] {
    if (DrawLine* d = self.get()) {
      d->count = 0;
      fp::log::debug("MakeDecision");
    }
  });
}

}  // namespace game
