#pragma once
// How a tween plays, apart from what it drives and for how long: one struct whose members all
// have their defaults, set on a tween in one call and read from scene files by the same names.
//
//   fp::TweenDef bounce;
//   bounce.ease = fp::Ease::OutBack;
//   bounce.loops = 2;
//   fp::Tweens::scale(obj, {1.2f, 1.2f, 1}, 0.2f).set(bounce);
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace fp {

struct TweenDef {
  Ease ease = kDefaultEase;               ///< The easing curve.
  float delay = 0;                        ///< Seconds before it plays; the start value is read then.
  int loops = 1;                          ///< Plays in all (-1: forever).
  LoopType loopType = LoopType::Restart;  ///< Yoyo plays every second loop backwards.
  bool updateUnscaled = false;            ///< Real time: keeps going while the time scale is 0.
  bool snapping = false;                  ///< Rounds every value it sets to whole units.
  bool operator==(const TweenDef&) const = default;

  template <class F>
  static void describe(F& f) {
    f.field("ease", &TweenDef::ease)
        .field("delay", &TweenDef::delay)
        .field("loops", &TweenDef::loops)
        .field("loopType", &TweenDef::loopType)
        .field("updateUnscaled", &TweenDef::updateUnscaled)
        .field("snapping", &TweenDef::snapping);
  }
};

}  // namespace fp
