/*
 * Runs a spin of one shop wheel as a coroutine. A click checks the saved balance, sets alreadyRun
 * and hands over to SpinCoin, which takes the price, moves a highlight over the items and then
 * awards one. The skins left to win live in the manager's list, which list() looks up afresh for
 * each step, so no step keeps an entry across a wait. The buttons come back on just before the
 * list is rearranged, and alreadyRun is cleared near the end of the coroutine.
 */
#include "game/progress/Spin.h"

#include <string>

#include "game/app_shell/SoundEffects.h"
#include "game/progress/CoinManager.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/Tweens.h"

namespace game {

Spin* Spin::instance = nullptr;

void Spin::awake() { instance = this; }

void Spin::onDestroy() {
  // A wheel created later may hold the slot by now, and its pointer must stay.
  if (instance == this) instance = nullptr;
}

void Spin::start() {
  if (fp::Text* tag = Spin_Tag.get()) tag->setText(std::to_string(Spin_price));
}

void Spin::onEnable() {
  if (ShopSpins* m = Manager.get()) m->onInit(spin_Item == Spin_Item::Player);
  // The button is switched on below whatever is left to win; this delayed check switches it off
  // again when the list is empty.
  invoke(2, [this] { SpinButtonCheck(); });
  // One listener per enable, taken off on disable: tabs switch their wheels on and off.
  if (fp::Button* b = spinButton.get())
    clickListener_ = b->onClick.addListener([h = fp::Handle<Spin>(this)] {
      if (Spin* s = h.get()) s->Spin_Click();
    });
  setInteractable(spinButton, true);
  setInteractable(spinRewardButton, true);
}

void Spin::onDisable() {
  if (fp::Button* b = spinButton.get()) b->onClick.removeListener(clickListener_);
  clickListener_ = 0;
}

std::vector<fp::Handle<UnlockItem>>* Spin::list() const {
  ShopSpins* m = Manager.get();
  return m ? &m->listOf(spin_Item) : nullptr;
}

void Spin::setInteractable(const fp::Handle<fp::Button>& b, bool on) const {
  if (fp::Button* button = b.get()) button->setInteractable(on);
}

void Spin::SpinButtonCheck() {
  auto* left = list();
  if (!left || left->empty()) setInteractable(spinButton, false);
}

void Spin::Spin_Click() {
  // With a price of 100, a balance of 99 stops here and one of 100 spins. A refused click makes no
  // sound.
  if (fp::SettingsStore::current().getInt("CoinCounter") < Spin_price || alreadyRun) return;
  alreadyRun = true;
  playEffect(Effect::ButtonClick);
  Start_Spin();
}

void Spin::Start_Spin() {
  setInteractable(spinButton, false);
  auto* left = list();
  if (!left || left->empty()) {
    if (spin_Item == Spin_Item::Player) setInteractable(spinRewardButton, false);
    return;  // stays marked as spinning until the screen is built anew
  }
  // The prize is fixed at index 0 before the highlights start, so they do not decide it. One skin
  // left makes isLast true and skips them.
  startCoroutine(SpinCoin(0, left->size() < 2));
}

fp::Task Spin::SpinCoin(int win, bool isLast) {
  // The list is the manager's own: the award rebuilds it, and item `win` is then the next prize.
  auto item = [this](size_t i) -> UnlockItem* {
    // The bounds are checked on each call because the list can change during a wait; an index past
    // the end gives null, which the callers accept.
    auto* left = list();
    return left && i < left->size() ? (*left)[i].get() : nullptr;
  };
  auto showLock = [](UnlockItem* it, bool on) {
    if (fp::SceneObject* lock = it ? it->Lock.get() : nullptr) lock->setActive(on);
  };

  if (ShopSpins* m = Manager.get()) m->DisableButtons(false);
  if (CoinManager* coins = CoinManager::instance)
    coins->CoinAnimation(Spin_price, {0, 0}, ProcessType::Subtract, AnimWay::Particles, true, true, 0,
                         AnimType::TextAnim, Animation_Set::Original);
  else
    fp::SettingsStore::current().setInt("CoinCounter", fp::SettingsStore::current().getInt("CoinCounter") - Spin_price);
  co_await fp::waitSeconds(0.3);

  int v = 0;
  if (!isLast) {
    for (int i = 0; i < kHighlights; ++i) {
      auto* left = list();
      // Each draw must differ from the last highlight, which takes at least two items to choose
      // from.
      if (!left || left->size() < 2) break;
      // Starting at the last highlight makes the loop draw at least once. As v begins at 0, the
      // first highlight is never item 0.
      int j = v;
      while (j == v) {
        playEffect(Effect::SpinTick);  // a draw equal to the last highlight ticks and draws again
        j = engine().random().range(0, int(left->size()));
      }
      v = j;
      UnlockItem* lit = item(size_t(v));
      // Two yoyo loops of 0.2 s grow the item and shrink it back in 0.4 s, as long as the wait
      // below.
      if (lit) fp::Tweens::scale(lit->object(), {1.1f, 1.1f, 0}, 0.2f).setLoops(2, fp::LoopType::Yoyo);
      showLock(lit, false);
      co_await fp::waitSeconds(0.4);
      showLock(item(size_t(v)), true);
    }
  }

  if (UnlockItem* prize = item(size_t(win))) {
    prize->PurchaseIt();
    showLock(prize, false);
  }
  playEffect(Effect::SpinPrize);
  setInteractable(spinButton, true);
  setInteractable(spinRewardButton, true);
  if (ShopSpins* m = Manager.get()) m->Re_arrange_Items();
  co_await fp::waitSeconds(0.2);

  if (!isLast) showLock(item(size_t(win)), true);
  // Must follow the switching on above, so that an empty list leaves the spin button off.
  SpinButtonCheck();
  alreadyRun = false;
  if (ShopSpins* m = Manager.get()) m->DisableButtons(true);
}

}  // namespace game
