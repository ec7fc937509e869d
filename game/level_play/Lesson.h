#pragma once
// A first level's lesson, authored in the level: a hand that draws the way from the walker to its
// house over and over until the player first presses, and a line of advice shown until the walkers
// set off. Neither shows again once the level has been won.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace game {

class Lesson : public fp::Component {
 public:
  int Level_No = 0;                   ///< Zero-based index of the level it teaches.
  fp::Handle<fp::SceneObject> Hand;   ///< The hand; its pivot is the fingertip. May be unset.
  std::vector<fp::Vec2> Route;        ///< The way the hand draws, in level canvas units.
  fp::Handle<fp::SceneObject> Prompt; ///< The line of advice. May be unset.
  /// A line (local points, level canvas units) that follows the hand from the walker. May be unset.
  fp::Handle<fp::LineRenderer> Trail;
  float speed = 520;                  ///< Canvas units a second along Route.
  float rest = 0.6f;                  ///< Seconds the hand waits at each end of the way.

  template <class F>
  static void describe(F& f) {
    f.field("Level_No", &Lesson::Level_No)
        .field("Hand", &Lesson::Hand)
        .field("Route", &Lesson::Route)
        .field("Prompt", &Lesson::Prompt)
        .field("Trail", &Lesson::Trail)
        .field("speed", &Lesson::speed)
        .field("rest", &Lesson::rest);
  }

  /// The level it teaches has been won before: "Unlock_Levels" has moved past it.
  [[nodiscard]] bool learned() const;
  /// Where the hand is `t` seconds into one pass (rest at the walker, the way, rest at the house).
  [[nodiscard]] fp::Vec2 handAt(float t) const;
  /// Seconds of one pass, rests included.
  [[nodiscard]] float passSeconds() const;

 private:
  void start() override;
  void update() override;
  /// The trail runs from the walker along the way to the hand, `t` seconds into a pass.
  void drawTrail(float t);

  float clock_ = 0;
};

}  // namespace game
