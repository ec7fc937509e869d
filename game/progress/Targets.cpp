/*
 * Tells the coin manager when a counter screen opens or closes, and serves the screen's buttons.
 * Enabling clears the manager's isDisable flag and hands it the balance counters; disabling sets
 * the flag again. The coin shows differ only in the arguments they give to show(), which does
 * nothing without a coin manager.
 */
#include "game/progress/Targets.h"

#include "game/app_shell/SoundEffects.h"
#include "game/app_shell/StoreLinks.h"
#include "game/progress/CoinManager.h"
#include "game/progress/CounterText.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/ui/Text.h"

namespace game {

Targets* Targets::instance = nullptr;

void Targets::awake() { instance = this; }

void Targets::onEnable() {
  if (CoinManager* m = CoinManager::instance) {
    m->isDisable = false;
    for (auto& t : Text_Targets) m->ChangeCamera(t.get());
  }
  // Runs with or without a coin manager; a target that yields no text is skipped.
  for (auto& t : Simple_Targets)
    if (fp::Text* text = counterText(t.get())) text->setText("0");
}

void Targets::onDisable() {
  if (CoinManager::instance) CoinManager::instance->isDisable = true;
}

void Targets::onDestroy() {
  // If screen B was created after A, destroying A leaves the pointer at B.
  if (instance == this) instance = nullptr;
}

void Targets::PlayBtnSound() {
  playEffect(Effect::ButtonClick, true);
}

void Targets::PrivacyPolicy() { PlayBtnSound(); }

void Targets::MoreGames() {
  PlayBtnSound();
  fp::Device::openUrl(developerPage());
}

void Targets::RateUs() {
  PlayBtnSound();
  fp::Device::openUrl(appStorePage());
}

void Targets::load() { engine().scenes().loadScene(1); }

void Targets::OpenPopup(int) {}

int Targets::GetByActive() const {
  // Tests the whole hierarchy, so a counter under a switched-off parent is passed over. With
  // counter 0 off and 1 and 2 on, the result is 1.
  for (size_t i = 0; i < Text_Targets.size(); ++i)
    if (fp::SceneObject* t = Text_Targets[i].get(); t && t->activeInHierarchy()) return int(i);
  return 0;
}

namespace {
void show(int amount, ProcessType process, AnimWay way, bool save, bool withText, int target, AnimType type,
          Animation_Set fake) {
  if (CoinManager* m = CoinManager::instance) m->CoinAnimation(amount, {0, 0}, process, way, save, withText, target, type, fake);
}
}  // namespace

void Targets::PlayAnim() {
  show(200, ProcessType::Add, AnimWay::Particles, true, true, a, AnimType::TextAnim, Animation_Set::Original);
}
void Targets::PlayAnim2() {
  // The one show that passes false for saving, paired with the Fake set.
  show(200, ProcessType::Add, AnimWay::Coins, false, false, a, AnimType::CoinAnim, Animation_Set::Fake);
}
void Targets::PlayAnim3() {
  show(200, ProcessType::Add, AnimWay::Coins, true, true, a, AnimType::CoinAnim, Animation_Set::Original);
}
void Targets::PlayAnim4() {
  // The amount stays positive; Subtract gives the direction.
  show(200, ProcessType::Subtract, AnimWay::Particles, true, true, a, AnimType::TextAnim, Animation_Set::Original);
}
void Targets::PlayAnim5() {
  show(800, ProcessType::Add, AnimWay::Particles, true, true, a, AnimType::CoinAnim, Animation_Set::Original);
}

}  // namespace game
