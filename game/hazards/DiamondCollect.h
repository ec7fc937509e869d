#pragma once
// A level's diamond counter: offered only on the newest unlocked level, counted up by each
// diamond whose flight ends, read by the gameplay controller for the gem reward.
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

namespace game {

class DiamondCollect : public fp::Component {
 public:
  /// Not read by the game code.
  fp::Handle<fp::SceneObject> Diamond;
  /// Shows the count as a decimal number.
  fp::Handle<fp::Text> Amount;
  /// True when this level's diamonds are offered; computed when the counter is enabled.
  bool Level_Pass = false;
  /// The count.
  int a = 0;

  template <class F>
  static void describe(F& f) {
    f.field("Diamond", &DiamondCollect::Diamond).field("Amount", &DiamondCollect::Amount);
  }

  /// The integer in the `Amount` text; 0 when it is not one.
  [[nodiscard]] int val() const;
  /// Sets the count and shows it.
  void val(int v);
  /// Adds one to the count.
  void increment_Diamond();

 private:
  void onEnable() override;
};

}  // namespace game
