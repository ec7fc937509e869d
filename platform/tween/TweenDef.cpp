/*
 * Copies each TweenDef field onto a tween through its chained setters.
 */
#include "platform/tween/TweenDef.h"

namespace fp {

Tween& Tween::set(const TweenDef& def) {
  return setEase(def.ease)
      .setDelay(def.delay)
      .setLoops(def.loops, def.loopType)
      .setUpdateUnscaled(def.updateUnscaled)
      .setSnapping(def.snapping);
}

}  // namespace fp
