#pragma once
// Trims an authored hint line to the screen it is shown on.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace game {

class HintLine : public fp::Component {
 public:
  std::vector<fp::Vec3> Reso;
  std::vector<fp::Vec3> newPositions;
  int match_reso = -1;
  /// The line swells to this many times its authored width and back, once per pulsePeriod seconds.
  float pulseWidth = 1.35f;
  float pulsePeriod = 1.2f;

  template <class F>
  static void describe(F& f) {
    f.field("Reso", &HintLine::Reso).field("pulseWidth", &HintLine::pulseWidth).field("pulsePeriod", &HintLine::pulsePeriod);
  }

 private:
  void start() override;
  void update() override;

  float baseStart_ = 0, baseEnd_ = 0, age_ = 0;
};

}  // namespace game
