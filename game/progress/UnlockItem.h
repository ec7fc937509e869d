#pragma once
// One skin of the shop: a button with a background and a lock. Locked until owned; an owned
// skin can be selected, and the selected one is saved as the skin the levels load.
#include <array>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace game {

class ShopSpins;

class UnlockItem : public fp::Component {
 public:
  fp::Handle<fp::ParticleSystem> particle;  ///< Played when the item becomes owned.
  fp::Handle<ShopSpins> Spin;               ///< The shop manager, which deselects the other items.
  fp::Handle<fp::Image> Bg_img;             ///< The item's background.
  fp::Handle<fp::SceneObject> Lock;         ///< Shown while the item is not owned.
  /// Element 0: background of the selected item; element 1: of an owned, unselected one.
  std::array<std::shared_ptr<fp::Sprite>, 2> sp_Img;
  int itemId = 1;              ///< Skin number within its kind, from 1; skin 1 is the free default.
  bool Player = false;         ///< A walker skin; otherwise a house skin.
  bool House = false;          ///< Not read: the kind follows Player alone.
  fp::Handle<fp::Button> Btn;  ///< The item's own button, looked up when enabled.

  template <class F>
  static void describe(F& f) {
    f.field("particle", &UnlockItem::particle)
        .field("Spin", &UnlockItem::Spin)
        .field("Bg_img", &UnlockItem::Bg_img)
        .field("Lock", &UnlockItem::Lock)
        .field("sp_Img", &UnlockItem::sp_Img)
        .field("itemId", &UnlockItem::itemId)
        .field("Player", &UnlockItem::Player)
        .field("House", &UnlockItem::House);
  }

  /// "Player" for a walker skin, "House" for a house skin.
  [[nodiscard]] std::string GetId() const;
  /// True when the skin is owned.
  [[nodiscard]] bool CheckItem_Purchase() const;
  /// Brings the saved state and the look up to date (granting skin 1 the first time).
  void CheckItem_Lock();
  /// Makes the skin owned, with particles.
  void PurchaseIt();
  /// Selects the skin if it is owned: the item's click.
  void SelectItem();
  /// Clears the skin's selection.
  void DeselectItem();
  /// Background and lock: the selected look, the owned look, or locked when both are false.
  void Change_Image(bool _Select, bool _unlock);

 private:
  void onEnable() override;
  void onDisable() override;

  int clickListener_ = 0;
};

}  // namespace game
