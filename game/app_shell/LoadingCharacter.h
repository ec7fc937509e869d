#pragma once
// The little figure of the loading screen: it walks its way points once, facing each leg, then idles.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Animator.h"

namespace game {

class LoadingCharacter : public fp::Component {
 public:
  std::vector<fp::Handle<fp::SceneObject>> points;  ///< The way points, in walking order.
  float t = 1;                                      ///< Walking speed in world units per second.
  fp::Handle<fp::Animator> _animate;                ///< The figure's animator (found on the first frame).
  int count = 0;                                    ///< Index of the way point being walked to.
  bool walk = true;                                 ///< The walk animation has not been started yet.

  template <class F>
  static void describe(F& f) {
    f.field("points", &LoadingCharacter::points).field("t", &LoadingCharacter::t);
  }

  /// Walks to the next way point (the first one in 0.1 s).
  void Move_It();
  /// Faces right when walking from x `point1` to a larger x `point2`, left for a smaller one.
  void SetDirection(float point1, float point2);
  /// The length of the leg from `point1` to `point2`; infinite while there are no way points.
  [[nodiscard]] float CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const;

 private:
  void start() override;
  void trigger(const char* name);
  [[nodiscard]] fp::Vec3 pointAt(int i) const;
};

}  // namespace game
