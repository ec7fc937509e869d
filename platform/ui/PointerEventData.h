#pragma once
// What a pointer handler is told: where the pointer is, where it went down and what it hit.
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace fp {

class Camera;
class SceneObject;

struct PointerEventData {
  Vec2 position;                        ///< Screen pixels now.
  Vec2 pressPosition;                   ///< Screen pixels at the press.
  Vec2 delta;                           ///< Movement since the last event, pixels.
  Handle<SceneObject> pointerEnter;     ///< Topmost object under the pointer now.
  Handle<SceneObject> pointerPress;     ///< Object that received the press.
  Camera* camera = nullptr;             ///< Camera of the hit canvas (null for overlay); valid for the call.
};

}  // namespace fp
