#pragma once
// The shop manager of one shop screen: per kind, the skins still to be won; the pop-in of a
// tab's items; the tab buttons; and the button that pays coins for a rewarded advertisement.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace game {

class UnlockItem;

/// The kind of skin a wheel wins.
enum class Spin_Item { Player = 0, House = 1 };

class ShopSpins : public fp::Component {
 public:
  static constexpr int kRewardCoins = 50;

  std::vector<fp::Handle<fp::Button>> TopButtons;  ///< The tab buttons; off while a spin runs.
  fp::Handle<fp::Button> spinRewardButton;         ///< Coins for watching an advertisement.
  /// Every walker skin in item order; element 0 is the default skin (itemId 1).
  std::vector<fp::Handle<UnlockItem>> Player_Spin_Items;
  /// Every house skin, same rules.
  std::vector<fp::Handle<UnlockItem>> House_Spin_Items;
  /// Walker skins still to be won, in item order, never element 0 of the array.
  std::vector<fp::Handle<UnlockItem>> Player_Spin;
  /// House skins still to be won.
  std::vector<fp::Handle<UnlockItem>> House_Spin;

  template <class F>
  static void describe(F& f) {
    f.field("TopButtons", &ShopSpins::TopButtons)
        .field("spinRewardButton", &ShopSpins::spinRewardButton)
        .field("Player_Spin_Items", &ShopSpins::Player_Spin_Items)
        .field("House_Spin_Items", &ShopSpins::House_Spin_Items);
  }

  /// The skins still to be won of a kind.
  [[nodiscard]] std::vector<fp::Handle<UnlockItem>>& listOf(Spin_Item kind) {
    return kind == Spin_Item::Player ? Player_Spin : House_Spin;
  }

  /// Rebuilds both lists from the saved ownership.
  void Re_arrange_Items();
  /// Asks for a rewarded advertisement that pays 50 coins.
  void RewardCoin();
  /// Switches the tab buttons on (true) or off (false).
  void DisableButtons(bool val);
  /// Deselects every owned item of kind Id ("Player" or "House").
  void Deselect(const std::string& Id);
  /// Pops the walker items (true) or the house items (false) in, one after another; hides the other kind.
  void onInit(bool val);
  /// Shrinks the walker items (true) or the house items (false) to nothing.
  void Disable(bool val);

 private:
  void onEnable() override;
  void onDisable() override;

  int rewardListener_ = 0;
};

}  // namespace game

template <>
struct fp::EnumNames<game::Spin_Item> {
  static constexpr std::array<const char*, 2> names{"Player", "House"};
};
