#pragma once
// Chooses, every frame, how a screen's canvas scales between the reference width and height,
// by the screen's pixel size.
#include "platform/core/Component.h"
#include "platform/ui/CanvasScaler.h"

namespace game {

class CanvasAdjust : public fp::Component {
 public:
  float Min = 0;                      ///< Match value for small screens.
  float Max = 0.5f;                   ///< Match value for large screens.
  bool IOs = false;                   ///< Use the second set of rules (tablets count as large).
  float Other_val = 0;                ///< Match value for very small screens under the second set of rules.
  bool Other = false;                 ///< Enables `Other_val`.
  fp::Handle<fp::CanvasScaler> canv;  ///< The scaler on the same object (found when it wakes).

  template <class F>
  static void describe(F& f) {
    f.field("Min", &CanvasAdjust::Min)
        .field("Max", &CanvasAdjust::Max)
        .field("IOs", &CanvasAdjust::IOs)
        .field("Other_val", &CanvasAdjust::Other_val)
        .field("Other", &CanvasAdjust::Other);
  }

  /// The match value these rules give a screen of `width` x `height` pixels.
  [[nodiscard]] float matchFor(int width, int height) const;

 private:
  void awake() override;
  void update() override;
  void apply();
};

}  // namespace game
