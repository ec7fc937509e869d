/*
 * Builds tweens by taking a fresh entry from TweenSystem, filling in its fields and handing back
 * the reference for chained settings. The functions in Tweens choose a kind and forward to
 * TweenFactory, where transform, vector2, scalar and sequence all start from make for the target
 * and duration, then add what their kind needs. Getters and setters are stored here, not called.
 * Kills go straight to TweenSystem, which finds tweens by the target's address.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Component.h"
#include "platform/tween/TweenSystem.h"

namespace fp {

Tween& TweenFactory::make(Live* target, float duration) {
  Tween& t = TweenSystem::instance().create();
  t.target_ = Handle<Live>(target);
  // Kept beside the handle because an empty handle alone cannot tell a tween that never had a
  // target from one whose target has died.
  t.hasTarget_ = target != nullptr;
  // Negative durations become 0, so -0.5 is stored as 0.
  t.duration_ = duration < 0 ? 0 : duration;
  return t;
}

Tween& TweenFactory::transform(SceneObject& o, Tween::Kind kind, Vec3 end, float duration) {
  Tween& t = make(&o, duration);
  t.kind_ = kind;
  t.end_ = end;
  return t;
}

Tween& TweenFactory::vector2(Live* target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end,
                             float duration) {
  Tween& t = make(target, duration);
  t.kind_ = Tween::Kind::Vector2;
  t.getVec2_ = std::move(get);
  t.setVec2_ = std::move(set);
  t.end_ = Vec3(end);
  return t;
}

Tween& TweenFactory::scalar(Live* target, std::function<float()> get, std::function<void(float)> set, float end,
                            float duration) {
  Tween& t = make(target, duration);
  t.kind_ = Tween::Kind::Float;
  t.getFloat_ = std::move(get);
  t.setFloat_ = std::move(set);
  // All kinds share one Vec3 end value; a float travels in its x.
  t.end_ = {end, 0, 0};
  return t;
}

Tween& TweenFactory::sequence() {
  Tween& t = make(nullptr, 0);
  t.kind_ = Tween::Kind::Sequence;
  return t;
}

namespace Tweens {

Tween& move(SceneObject& o, Vec3 end, float duration) {
  return TweenFactory::transform(o, Tween::Kind::Position, end, duration);
}
Tween& moveLocal(SceneObject& o, Vec3 end, float duration) {
  return TweenFactory::transform(o, Tween::Kind::LocalPosition, end, duration);
}
Tween& moveLocalY(SceneObject& o, float y, float duration) {
  // Only y carries the goal for this kind; the zeros fill the other two axes.
  return TweenFactory::transform(o, Tween::Kind::LocalY, {0, y, 0}, duration);
}
Tween& scale(SceneObject& o, Vec3 end, float duration) {
  return TweenFactory::transform(o, Tween::Kind::Scale, end, duration);
}
Tween& to(Handle<SceneObject> target, std::function<float()> get, std::function<void(float)> set, float end,
          float duration) {
  return TweenFactory::scalar(target.get(), std::move(get), std::move(set), end, duration);
}
Tween& to(Handle<Component> target, std::function<float()> get, std::function<void(float)> set, float end,
          float duration) {
  return TweenFactory::scalar(target.get(), std::move(get), std::move(set), end, duration);
}
Sequence sequence() { return Sequence(TweenFactory::sequence()); }
void kill(const SceneObject& target) { TweenSystem::instance().killTarget(&target); }
void kill(const Component& target) { TweenSystem::instance().killTarget(&target); }
void killAll() { TweenSystem::instance().killAll(); }

}  // namespace Tweens
}  // namespace fp
