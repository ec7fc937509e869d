/*
 * Keeps a skin's ownership and selection in the settings store and draws the item from them. Keys
 * join kind and number: "Player3" holds ownership, "SelectPlayer3" the selection, and "Player"
 * alone the index of the chosen skin. Buying, selecting and deselecting write the store first,
 * then CheckItem_Lock reads it back and updates the look.
 */
#include "game/progress/UnlockItem.h"

#include "game/app_shell/SoundEffects.h"
#include "game/progress/ShopSpins.h"
#include "platform/storage/SettingsStore.h"

namespace game {

namespace {
fp::SettingsStore& store() { return fp::SettingsStore::current(); }
}  // namespace

std::string UnlockItem::GetId() const { return Player ? "Player" : "House"; }

bool UnlockItem::CheckItem_Purchase() const { return store().getInt(GetId() + std::to_string(itemId)) == 1; }

void UnlockItem::CheckItem_Lock() {
  const std::string id = GetId(), n = std::to_string(itemId);
  // The "first" flag limits this grant to one time; without it, each check would select skin 1
  // again after the player chose another.
  if (itemId == 1 && store().getInt(id + "first") != 1) {
    store().setInt(id + "first", 1);
    store().setInt(id + "1", 1);
    store().setInt("Select" + id + "1", 1);
  }
  if (!CheckItem_Purchase()) {
    if (fp::SceneObject* lock = Lock.get()) lock->setActive(true);
    return;
  }
  if (store().getInt("Select" + id + n) != 1) {
    Change_Image(false, true);
    return;
  }
  // The saved index counts from zero: item 3 stores 2.
  store().setInt(id, itemId - 1);
  Change_Image(true, false);
  playEffect(Effect::ButtonClick);
}

void UnlockItem::PurchaseIt() {
  store().setInt(GetId() + std::to_string(itemId), 1);
  if (fp::ParticleSystem* p = particle.get()) p->play();
  // Buying sets no selection flag, so a newly won skin normally gets the owned, unselected look.
  CheckItem_Lock();
}

void UnlockItem::SelectItem() {
  if (!CheckItem_Purchase()) return;
  // The old selection is cleared before this item's flag is written, so the new flag survives.
  if (ShopSpins* shop = Spin.get()) shop->Deselect(GetId());
  store().setInt("Select" + GetId() + std::to_string(itemId), 1);
  CheckItem_Lock();
}

void UnlockItem::DeselectItem() {
  store().setInt("Select" + GetId() + std::to_string(itemId), 0);
  CheckItem_Lock();
}

void UnlockItem::Change_Image(bool _Select, bool _unlock) {
  if (fp::Image* bg = Bg_img.get()) {
    if (_Select) bg->sprite = sp_Img[0];
    if (_unlock) bg->sprite = sp_Img[1];
  }
  // Either look hides the lock; with both false it shows and the background stays as it was.
  if (fp::SceneObject* lock = Lock.get()) lock->setActive(!_Select && !_unlock);
}

void UnlockItem::onEnable() {
  Btn = object().getComponent<fp::Button>();
  // One listener per enable, taken off again on disable, so a re-opened shop selects once a click.
  if (fp::Button* b = Btn.get())
    clickListener_ = b->onClick.addListener([h = fp::Handle<UnlockItem>(this)] {
      if (UnlockItem* item = h.get()) item->SelectItem();
    });
  CheckItem_Lock();
}

void UnlockItem::onDisable() {
  if (fp::Button* b = Btn.get()) b->onClick.removeListener(clickListener_);
  clickListener_ = 0;
}

}  // namespace game
