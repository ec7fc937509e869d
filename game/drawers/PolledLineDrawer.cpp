/*
 * Drives the inherited crossing rules from button state read each frame: a press starts a fresh
 * line, held frames add a point and then probe it, and the release calls a hook. `allowDrawing`
 * and `stopHolding` gate holding and release, but not the press.
 */
#include "game/drawers/PolledLineDrawer.h"

#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics2D.h"
#include "platform/ui/EventSystem.h"

namespace game {

void PolledLineDrawer::start() { tintMaterial(); }

void PolledLineDrawer::update() {
  if (fp::Input::pointerDown()) {
    pressed();
  } else if (fp::Input::pointerHeld() && !stopHolding && allowDrawing) {
    held();
  } else if (fp::Input::pointerUp() && !stopHolding && allowDrawing) {
    // Otherwise a drag released over a collider would keep the next line from growing at its
    // start.
    collide = false;
    released();
  }
  fp::Vec2 at;
  if (pointerWorld(at)) LastMosPos = {at.x, at.y, 0};
}

void PolledLineDrawer::pressed() {
  // A press that a UI control took is not a drawing: stay idle until the next press elsewhere.
  fp::EventSystem* events = fp::EventSystem::current();
  if (events && events->selectedObject()) {
    allowDrawing = false;
    return;
  }
  stopHolding = false;
  allowDrawing = true;
  // Only the points are reset; a crossing still open carries over to the new line.
  listPoint.clear();
  if (fp::SceneObject* holder = parent.get(); holder && holder->childCount() > 0) engine().destroy(holder->child(0));
  makeLine(style().look);
}

void PolledLineDrawer::held() {
  fp::log::debug("Enter");
  fp::Vec2 p;
  if (!pointerWorld(p) || alreadyListed(p)) return;
  // Growing precedes the probe because blocked() removes the last listed point, which should be
  // this one.
  grow(p);
  if (!probing()) return;
  hit = fp::Physics2D::raycast(p, {0, 0}, std::numeric_limits<float>::infinity(), fp::Physics2D::kDefaultRaycastLayers);
  if (!collide && issame_exit) recordPoint();
  if (hit) {
    fp::SceneObject* other = hit.object();
    blocked(other ? other->name() : std::string());
  } else {
    free(p, style().logsExit);
  }
}

}  // namespace game
