#pragma once
// The step every line drawer takes when the pointer is off every collider: an open crossing closes
// only where a straight way back to its entry marker is clear. Written once for the walkers' drawer
// and the alternative drawers.
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace game {

/// An empty object named `name` at world point `at` under `under` (world placement kept).
fp::SceneObject* makeMarker(fp::Engine& engine, const char* name, fp::Vec2 at, fp::SceneObject* under);

/// The drawer's crossing state that the step reads and changes.
struct Crossing {
  bool& first;                              ///< no crossing is open
  bool& issame_exit;                        ///< the way back is clear: the line may grow
  fp::Handle<fp::SceneObject>& firstpoint;  ///< the entry marker of the open crossing
};

/// The pointer is at `p`, over no collider. While a crossing is open, a probe named "Collider" is
/// put at p under `drawer` and `blocked(probe)` says whether the way back is blocked ("Clear way" /
/// "Not Clear way"); the probe goes at the end of the frame. A clear way closes the crossing and
/// drops its entry marker.
void clearWay(fp::Engine& engine, fp::SceneObject& drawer, fp::Vec2 p, Crossing state,
              const std::function<bool(fp::SceneObject* probe)>& blocked);

}  // namespace game
