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

  template <class F>
  static void describe(F& f) {
    f.field("Reso", &HintLine::Reso);
  }

 private:
  void start() override;
};

}  // namespace game
