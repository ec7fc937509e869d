/*
 * Walks a figure along its points as a chain of tweens: Move_It() starts one leg, and that leg's
 * completion advances count and starts the next, until the last point triggers Idle. The callbacks
 * hold a handle and do nothing once the component is gone.
 */
#include "game/app_shell/LoadingCharacter.h"

#include <limits>

#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace game {

void LoadingCharacter::start() {
  _animate = object().getComponent<fp::Animator>();
  Move_It();
}

void LoadingCharacter::trigger(const char* name) {
  if (fp::Animator* a = _animate.get()) a->setTrigger(name);
}

fp::Vec3 LoadingCharacter::pointAt(int i) const {
  fp::SceneObject* p = points[size_t(i)].get();
  // A way point removed from the scene holds the figure where it is.
  return p ? p->transform().position() : transform().position();
}

void LoadingCharacter::Move_It() {
  if (walk) {
    walk = false;
    trigger("Walk");
  }
  // With no points the walk trigger has already fired, but no tween starts and Idle is never
  // triggered.
  if (count >= int(points.size())) return;
  const fp::Vec3 p = pointAt(count);
  float d = 0.1f;
  // Time is distance over speed: from (0, 0) to (3, 4) with t = 2 the leg lasts 5 / 2 = 2.5 s.
  if (count > 0) d = CaluculateTime(pointAt(count - 1).xy(), p.xy()) / t;
  fp::Handle<LoadingCharacter> self(this);
  fp::Tweens::move(object(), {p.x, p.y, 0}, d)
      .setEase(fp::Ease::Linear)
      .onPlay([self] {
        LoadingCharacter* c = self.get();
        if (!c || c->count <= 0) return;  // the first leg has no previous point
        c->SetDirection(c->pointAt(c->count - 1).x, c->pointAt(c->count).x);
      })
      .onComplete([self] {
        LoadingCharacter* c = self.get();
        if (!c) return;
        ++c->count;
        if (c->count == int(c->points.size()))
          c->trigger("Idle");
        else
          c->Move_It();
      });
}

// Equal x values, as on a vertical leg, keep the current facing.
void LoadingCharacter::SetDirection(float point1, float point2) {
  // The art faces left at scale (1, 1).
  if (point1 < point2) {
    fp::log::debug("Right");
    transform().setLocalScale({-1, 1, 0});
  } else if (point1 > point2) {
    fp::log::debug("Left");
    transform().setLocalScale({1, 1, 0});
  }
}

float LoadingCharacter::CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const {
  if (points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec2::distance(point1, point2);
}

}  // namespace game
