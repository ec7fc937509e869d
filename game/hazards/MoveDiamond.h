#pragma once
// A diamond pickup: hidden on levels that do not offer diamonds; a collector that touches it
// sends it flying to the level's counter, which counts it when the flight ends.
#include <array>
#include <string>

#include "platform/core/Component.h"

namespace game {

class DiamondCollect;

class MoveDiamond : public fp::Component {
 public:
  /// The counter this diamond belongs to.
  fp::Handle<DiamondCollect> diamond;
  /// Tags of the objects that collect the diamond.
  std::array<std::string, 3> levelFail_Items{"Player", "RemoveObs", "Thief"};

  template <class F>
  static void describe(F& f) {
    f.field("diamond", &MoveDiamond::diamond);
  }

 private:
  void start() override;
  void onTriggerEnter(fp::Collider2D& other) override;
};

}  // namespace game
