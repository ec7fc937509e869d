#pragma once
// The tweening cheat sheet. Every function returns the new Tween& for chained settings
// (setEase, setDelay, setLoops, onPlay, onComplete, setUpdateUnscaled, setSnapping).
// Default ease: OutQuad. See docs/tween.md for timing, callback order and kill rules.
#include <functional>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace fp {

class Component;

/// Internal: builds tweens of each kind in the current engine's TweenSystem.
struct TweenFactory {
  static Tween& make(Live* target, float duration);
  static Tween& vector2(Live* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                        float duration);
  static Tween& scalar(Live* target, std::function<float()> get, std::function<void(float)> set, float end,
                       float duration);
  static Tween& transform(SceneObject& o, Tween::Kind kind, Vec3 end, float duration);
  static Tween& sequence();
};

namespace Tweens {

Tween& move(SceneObject& o, Vec3 end, float duration);        ///< World position.
Tween& moveLocal(SceneObject& o, Vec3 end, float duration);   ///< Local position.
Tween& moveLocalY(SceneObject& o, float y, float duration);   ///< Local y only.
Tween& scale(SceneObject& o, Vec3 end, float duration);       ///< Local scale.
/// Any float (fill amounts, fades, colour channels); stops when `target` is destroyed.
Tween& to(Handle<SceneObject> target, std::function<float()> get, std::function<void(float)> set, float end,
          float duration);
Tween& to(Handle<Component> target, std::function<float()> get, std::function<void(float)> set, float end,
          float duration);
/// Rigid-body position: reads body.position() at play time, calls body.movePosition(p) every frame.
template <class Body>
Tween& moveBody(Body& body, Vec2 end, float duration) {
  Body* b = &body;  // guarded by the target handle: never called once the body is gone
  return TweenFactory::vector2(
      static_cast<Live*>(b), [b] { return Vec2(b->position()); }, [b](Vec2 p) { b->movePosition(p); }, end,
      duration);
}
Sequence sequence();                                          ///< An empty sequence; append tweens to it.
void kill(const SceneObject& target);                         ///< Kills the object's tweens, no onComplete.
void kill(const Component& target);                           ///< Kills the component's tweens, no onComplete.
void killAll();                                               ///< Kills every tween, no callbacks.

}  // namespace Tweens
}  // namespace fp
