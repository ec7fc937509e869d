#pragma once
// The progress bars of the splash and loading screens: a filled image whose fill runs to 1.
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace game {

/// Tweens `bar`'s fill amount from where it is to 1 over `seconds`, linearly.
inline fp::Tween& fillBar(fp::Image& bar, float seconds) {
  fp::Image* b = &bar;  // the tween stops once the image is gone
  return fp::Tweens::to(
             fp::Handle<fp::Component>(b), [b] { return b->fillAmount(); }, [b](float v) { b->setFillAmount(v); }, 1,
             seconds)
      .setEase(fp::Ease::Linear);
}

}  // namespace game
