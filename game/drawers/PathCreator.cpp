/*
 * Polls the pointer and turns a drag into waypoint objects. A press on the right object sets
 * `candraw`, held frames append spaced hits to `points`, and the release calls DrawPathForRed(),
 * which sets `Ready`. While `PathCreated` is true, update() does nothing.
 */
#include "game/drawers/PathCreator.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace game {

void PathCreator::awake() {
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    engine().destroy(&object());
  }
}

void PathCreator::start() {
  line = object().getComponent<fp::LineRenderer>();
  walker = engine().findWithTag("Player");
  candraw = false;
  Ready = false;
}

bool PathCreator::pointerHit(fp::Vec3& point, std::string& objectName) {
  fp::Camera* cam = fp::Camera::main();
  if (!cam) return false;
  const fp::Ray ray = cam->screenPointToRay(fp::Vec3(fp::Input::pointerPosition()));
  const fp::RaycastHit2D hit = fp::Physics2D::getRayIntersection(ray.origin, ray.direction);
  if (!hit) return false;
  point = ray.origin + ray.direction * hit.distance;
  const fp::SceneObject* o = hit.object();
  objectName = o ? o->name() : std::string();
  return true;
}

float PathCreator::DistanceToLastPoint(fp::Vec3 point) const {
  if (points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec3::distance(points.back(), point);
}

void PathCreator::update() {
  if (PathCreated) return;
  fp::Vec3 at;
  std::string name;
  if (fp::Input::pointerDown()) {
    // Any press drops the recorded points, even one that misses the starting object.
    points.clear();
    if (pointerHit(at, name) && name == "Square") {
      getName = name;
      candraw = true;
    }
  }
  if (!candraw) return;
  if (fp::Input::pointerHeld()) {
    // The first hit always passes, as the distance from an empty list is infinite. After a point
    // at x = 0, a hit at 0.3 is skipped and one at 0.6 is kept, because spacing is measured from
    // the last recorded point. The hit may be on any object.
    if (pointerHit(at, name) && DistanceToLastPoint(at) > 0.5f) points.push_back(at);
  } else if (fp::Input::pointerUp()) {
    DrawPathForRed();
    candraw = false;
  }
}

// A drag without recorded points still creates the path object and sets `Ready`. Waypoints are
// numbered from 0 in recording order.
void PathCreator::DrawPathForRed() {
  engine().createObject(getName + "Path");
  for (size_t i = 0; i < points.size(); ++i) {
    fp::SceneObject* waypoint = engine().createObject("Waypoint " + std::to_string(i));
    waypoint->transform().setPosition(points[i]);
  }
  Ready = true;
}

}  // namespace game
