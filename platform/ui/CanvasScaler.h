#pragma once
// Scales a canvas with the screen: scale = 2^lerp(log2(W / refW), log2(H / refH), match),
// so match 0 keeps the reference width filling the screen, 1 the reference height.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fp {

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};  ///< Canvas size the layout was made for.
  float matchWidthOrHeight = 0;          ///< 0 = match width, 1 = match height, between = blend.

  /// Screen pixels per canvas unit for a screen of the given size.
  [[nodiscard]] float scaleFactor(Vec2 screenPixels) const;
  /// The same arithmetic as a pure function.
  [[nodiscard]] static float scaleFactorFor(Vec2 screenPixels, Vec2 reference, float match);

  template <class F>
  static void describe(F& f) {
    f.field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
  }
};

}  // namespace fp
