/*
 * Puts a short-lived probe at the pointer, asks the caller's test whether the way back is blocked,
 * and closes the open crossing if it is not. Results go through the references in Crossing,
 * straight into the drawer's own state.
 */
#include "game/level_play/ClearWay.h"

#include "platform/core/Log.h"

namespace game {

fp::SceneObject* makeMarker(fp::Engine& engine, const char* name, fp::Vec2 at, fp::SceneObject* under) {
  fp::SceneObject* o = engine.createObject(name);
  o->setParent(under, true);
  o->transform().setPosition({at.x, at.y, 0});
  return o;
}

void clearWay(fp::Engine& engine, fp::SceneObject& drawer, fp::Vec2 p, Crossing state,
              const std::function<bool(fp::SceneObject* probe)>& blocked) {
  if (!state.first) {
    fp::SceneObject* probe = makeMarker(engine, "Collider", p, &drawer);
    if (!blocked(probe)) {
      fp::log::debug("Clear way");
      state.issame_exit = true;
    } else {
      state.issame_exit = false;
      fp::log::debug("Not Clear way");
    }
    engine.destroy(probe);
  }
  if (state.issame_exit) {
    state.first = true;
    if (fp::SceneObject* marker = state.firstpoint.get()) {
      engine.destroy(marker);
      // Cleared by hand because destroyed objects last until the end of the frame.
      state.firstpoint.reset();
    }
  }
}

}  // namespace game
