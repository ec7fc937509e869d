#pragma once
// A screen's counter registry: the counters that show the balance and the plain ones, and the
// signal to the coin manager that a counter screen has opened or closed.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class Targets : public fp::Component {
 public:
  /// The registry of the current screen; the one created last wins.
  static Targets* instance;

  /// Counters that show the balance.
  std::vector<fp::Handle<fp::SceneObject>> Text_Targets;
  /// Counters of numbers that are not saved; they show "0" when the screen opens.
  std::vector<fp::Handle<fp::SceneObject>> Simple_Targets;

  template <class F>
  static void describe(F& f) {
    f.field("Text_Targets", &Targets::Text_Targets).field("Simple_Targets", &Targets::Simple_Targets);
  }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace game
