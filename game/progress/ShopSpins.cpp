/*
 * Runs the shop screen around its lists of skins. Enabling it rebuilds the lists of unowned skins
 * and hooks up the reward button; disabling it shrinks the items of both kinds to zero scale and
 * unhooks the button. onInit relies on that zero scale, since it grows the chosen kind from
 * whatever scale the items have.
 */
#include "game/progress/ShopSpins.h"

#include "game/advertising/AdsManager.h"
#include "game/app_shell/SoundEffects.h"
#include "game/progress/CoinManager.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

// Starts at 1, so the default skin is never offered. With five items of which only element 2 of
// the last four is owned, left receives elements 1, 3 and 4.
void rebuild(const std::vector<fp::Handle<UnlockItem>>& items, std::vector<fp::Handle<UnlockItem>>& left) {
  left.clear();
  for (size_t i = 1; i < items.size(); ++i)
    if (UnlockItem* item = items[i].get(); item && !item->CheckItem_Purchase()) left.push_back(items[i]);
}

void shrink(const std::vector<fp::Handle<UnlockItem>>& items) {
  for (auto& h : items)
    if (UnlockItem* item = h.get()) item->transform().setLocalScale({0, 0, 0});
}

}  // namespace

void ShopSpins::onEnable() {
  Re_arrange_Items();
  if (fp::Button* b = spinRewardButton.get())
    rewardListener_ = b->onClick.addListener([h = fp::Handle<ShopSpins>(this)] {
      if (ShopSpins* shop = h.get()) shop->RewardCoin();
    });
}

void ShopSpins::onDisable() {
  Disable(true);
  Disable(false);
  // Without this each new enable would add one more listener, and one click would ask for several
  // advertisements.
  if (fp::Button* b = spinRewardButton.get()) b->onClick.removeListener(rewardListener_);
  rewardListener_ = 0;
}

void ShopSpins::Re_arrange_Items() {
  rebuild(Player_Spin_Items, Player_Spin);
  rebuild(House_Spin_Items, House_Spin);
}

void ShopSpins::RewardCoin() {
  if (!AdsManager::Instance) return;  // without advertising nothing is shown and nothing is paid
  // Where the coins burst from is read when the reward arrives; the screen may be gone by then,
  // and the reward is paid all the same.
  AdsManager::Instance->Show_Ad_Reward([button = spinRewardButton] {
    playEffect(Effect::ButtonClick);
    fp::Vec2 at{0, 0};
    if (fp::Button* b = button.get()) at = b->transform().position().xy();
    // The manager also animates the payment; without one the 50 coins go straight into the
    // balance.
    if (CoinManager* coins = CoinManager::instance)
      coins->CoinAnimation(kRewardCoins, at, ProcessType::Add, AnimWay::Particles, true, true, 0, AnimType::TextAnim,
                           Animation_Set::Original);
    else
      fp::SettingsStore::current().setInt("CoinCounter",
                                          fp::SettingsStore::current().getInt("CoinCounter") + kRewardCoins);
  });
}

void ShopSpins::DisableButtons(bool val) {
  for (auto& h : TopButtons)
    if (fp::Button* b = h.get()) b->setEnabled(val);
}

void ShopSpins::Deselect(const std::string& Id) {
  const std::vector<fp::Handle<UnlockItem>>* items = nullptr;
  if (Id == "Player")
    items = &Player_Spin_Items;
  else if (Id == "House")
    items = &House_Spin_Items;
  // An unknown Id changes nothing.
  if (!items) return;
  for (auto& h : *items)
    if (UnlockItem* item = h.get(); item && item->CheckItem_Purchase()) item->DeselectItem();
}

void ShopSpins::Disable(bool val) { shrink(val ? Player_Spin_Items : House_Spin_Items); }

void ShopSpins::onInit(bool val) {
  Disable(!val);
  fp::Sequence pops = fp::Tweens::sequence();
  // Each pop takes 0.1 s and follows the one before, so six items take 0.6 s; a null handle adds
  // no step.
  for (auto& h : val ? Player_Spin_Items : House_Spin_Items)
    if (UnlockItem* item = h.get())
      pops.append(fp::Tweens::scale(item->object(), {1, 1, 0}, 0.1f).setEase(fp::Ease::OutBack));
}

}  // namespace game
