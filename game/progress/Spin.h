#pragma once
// The spin wheel of one shop tab: a spin takes the price, jumps a highlight from skin to skin
// twelve times and then awards the first skin of the tab not owned yet.
#include <vector>

#include "game/progress/ShopSpins.h"
#include "platform/core/Component.h"
#include "platform/core/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

class Spin : public fp::Component {
 public:
  static constexpr int kHighlights = 12;

  /// The wheel created last; nothing reads it.
  static Spin* instance;

  fp::Handle<fp::Button> spinButton;        ///< This tab's spin button.
  fp::Handle<fp::Button> spinRewardButton;  ///< The shop's reward button.
  int Spin_price = 0;                       ///< Coins a spin costs.
  fp::Handle<fp::Text> Spin_Tag;            ///< Shows the price.
  Spin_Item spin_Item = Spin_Item::Player;  ///< The kind this wheel wins.
  fp::Handle<ShopSpins> Manager;
  bool alreadyRun = false;  ///< A spin is running (or the wheel found nothing to win).

  template <class F>
  static void describe(F& f) {
    f.field("spinButton", &Spin::spinButton)
        .field("spinRewardButton", &Spin::spinRewardButton)
        .field("Spin_price", &Spin::Spin_price)
        .field("Spin_Tag", &Spin::Spin_Tag)
        .field("spin_Item", &Spin::spin_Item)
        .field("Manager", &Spin::Manager);
  }

  /// The spin button's click: spins when the balance covers the price and no spin runs.
  void Spin_Click();
  /// Switches the spin button off when nothing is left to win.
  void SpinButtonCheck();
  /// Starts the spin, or switches the buttons off when nothing is left to win.
  void Start_Spin();

 private:
  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  /// The skins still to be won of this wheel's kind, or null without a manager.
  [[nodiscard]] std::vector<fp::Handle<UnlockItem>>* list() const;
  void setInteractable(const fp::Handle<fp::Button>& b, bool on) const;
  /// Pays, shows the highlights and awards item `win` of the manager's list of this kind.
  fp::Task SpinCoin(int win, bool isLast);

  int clickListener_ = 0;
};

}  // namespace game
