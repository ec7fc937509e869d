/*
 * Grows a line point by point, cuts it back at a collider and holds it until the way back is
 * clear. `first` is true while no crossing is open; blocked() opens one and free() passes that
 * state to clearWay with the derived class's check(). grow() obeys `collide` and `issame_exit`
 * together, so either one alone can stop the line.
 */
#include "game/drawers/LineDrawer.h"

#include <algorithm>
#include <limits>

#include "game/level_play/ClearWay.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace game {

float distanceFromLast(const std::vector<fp::Vec2>& points, fp::Vec2 point) {
  if (points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec2::distance(points.back(), point);
}

void LineDrawer::tintMaterial() {
  if (lineMaterial) lineMaterial->setColor("_Color", lineColor);
}

void LineDrawer::makeLine(const LineLook& look) {
  fp::SceneObject* holder = parent.get();
  if (!holder) return;
  // Made at the world origin and parented keeping that placement, so its local space is world
  // space; no rect transform, which layout would move.
  fp::SceneObject* line = engine().createObject("Line");
  line->setParent(holder, true);
  fp::LineRenderer* lr = line->addComponent<fp::LineRenderer>();
  lr->numCapVertices = look.capVertices;
  lr->sortingOrder = 3;
  lr->sharedMaterial = lineMaterial;
  lr->setPositionCount(0);
  lr->startWidth = lr->endWidth = look.width;
  lr->startColor = lr->endColor = lineColor;
  lr->useWorldSpace = false;
  currentLine = line;
  currentLineRenderer = lr;
}

bool LineDrawer::pointerWorld(fp::Vec2& out) {
  fp::Camera* cam = fp::Camera::main();
  if (!cam) return false;
  out = cam->screenToWorldPoint(fp::Vec3(fp::Input::pointerPosition())).xy();
  return true;
}

// Searches the whole list, not just its end, so a point passed earlier in the drag is refused too.
bool LineDrawer::alreadyListed(fp::Vec2 p) const {
  return std::find(listPoint.begin(), listPoint.end(), p) != listPoint.end();
}

// List and renderer share indices: adding a fourth point sets the count to 4 before position 3 is
// written. The point is recorded even when there is no renderer.
void LineDrawer::grow(fp::Vec2 p) {
  if (collide || !issame_exit) return;
  listPoint.push_back(p);
  if (fp::LineRenderer* lr = currentLineRenderer.get()) {
    lr->setPositionCount(int(listPoint.size()));
    lr->setPosition(int(listPoint.size()) - 1, {p.x, p.y, 0});
  }
}

// Markers carry no rect transform either: they must stay where they were put.
fp::SceneObject* LineDrawer::makeMarker(const char* name, fp::Vec2 at, fp::SceneObject* under) {
  return game::makeMarker(engine(), name, at, under);
}

// With points A, B, C and C over the collider, the renderer drops to two positions, the marker
// goes to B and the list ends as A, B. The marker must be placed before the pop, since it reads
// the second-last entry. With fewer than two points, or a crossing already open, only `collide`
// changes.
void LineDrawer::blocked(const std::string& colliderName) {
  const bool wasFirst = first;
  collide = true;
  if (wasFirst && listPoint.size() >= 2) {
    first = false;
    if (fp::LineRenderer* lr = currentLineRenderer.get()) lr->setPositionCount(int(listPoint.size()) - 1);
    firstpoint = makeMarker("Collider", listPoint[listPoint.size() - 2], &object());
    listPoint.pop_back();
  }
  fp::log::debug("Target Position: " + colliderName);
}

void LineDrawer::free(fp::Vec2 p, bool logExit) {
  clearWay(engine(), object(), p, {first, issame_exit, firstpoint},
           [this](fp::SceneObject* probe) { return bool(check(probe)); });
  // Cleared even if the way back is still blocked; from here `issame_exit` alone decides whether
  // grow() may add points.
  collide = false;
  if (logExit) fp::log::debug("Target Position Exit: ");
}

// Casts from the probe towards the marker, no further than the marker. For a marker at (0, 0) and
// a probe at (3, 4), the length is 5 and the direction (-0.6, -0.8). When the two nearly coincide
// the direction is zero, which avoids dividing by a length of zero.
std::vector<fp::RaycastHit2D> LineDrawer::rayBack(fp::SceneObject* probe, int layers) const {
  const fp::SceneObject* marker = firstpoint.get();
  if (!marker || !probe) return {};
  const fp::Vec2 a = marker->transform().position().xy();
  const fp::Vec2 b = probe->transform().position().xy();
  const fp::Vec2 d = a - b;
  const float len = d.length();
  const fp::Vec2 dir = len > 0.00001f ? d / len : fp::Vec2{0, 0};
  return fp::Physics2D::raycastAll(b, dir, len, layers);
}

}  // namespace game
