/*
 * Keeps two saved numbers apart: "CoinCounter" is the balance and "Coins" is the count the
 * animated counter shows. CoinAnimation settles the balance first, then starts one coroutine that
 * moves the shown count through Coin, one step per landed coin or per unit. Coroutines and tween
 * callbacks outlast the call that started them, so they hold handles and resolve them again after
 * a wait. ChangeCamera copies the balance into the shown count, which evens out whatever an
 * interrupted animation left undone.
 */
#include "game/progress/CoinManager.h"

#include <string>

#include "game/app_shell/SoundEffects.h"
#include "game/progress/CounterText.h"
#include "game/progress/Targets.h"
#include "game/LongLived.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Animate launches a coin only while at least two are idle, so one always stays behind and a
// single full batch of 11 sends at most ten at once.
constexpr int kPoolStep = 11;

fp::SettingsStore& store() { return fp::SettingsStore::current(); }

}  // namespace

CoinManager* CoinManager::instance = nullptr;

void CoinManager::awake() { claimFirstInstance(instance, this); }

// Runs on every enable, so a manager that is switched off and on again gains another 11 coins.
void CoinManager::onEnable() { PrepareCoins(); }

void CoinManager::onDestroy() { releaseInstance(instance, this); }

void CoinManager::PrepareCoins() {
  fp::SceneObject* holder = object().child(0);
  if (!CoinsPrefeb || !holder) {
    fp::log::warning("CoinManager: no coin template or no child 0 to hold the coins");
    return;
  }
  for (int i = 0; i < kPoolStep; ++i) {
    fp::SceneObject* coin = CoinsPrefeb->instantiate(engine(), holder);
    if (!coin) return;
    coin->transform().setLocalScale({CoinSize, CoinSize, CoinSize});
    coin->setActive(false);
    // Only inactive coins belong in the queue; Animate activates one after taking it out, and its
    // landing callback puts it back.
    coins_Queue.push(coin);
  }
}

void CoinManager::CoinAnimation(int amount, fp::Vec2 CollectPosition, ProcessType process, AnimWay AnimationWay,
                                bool issave, bool withText, int currentTarget, AnimType AnimType,
                                Animation_Set isFake) {
  const int b = store().getInt("CoinCounter");
  if (issave) {
    if (process == ProcessType::Add)
      store().setInt("CoinCounter", b + amount);
    else if (process == ProcessType::Subtract)
      store().setInt("CoinCounter", b - amount);
  }
  // The show-only run ends here: it touches neither "Coins" nor the other counters, though with
  // issave the balance above has already changed.
  if (isFake == Animation_Set::Fake) {
    startCoroutine(FakeAnimateText(amount, GetTarget(currentTarget, withText)));
    return;
  }
  // Reads the key again to get the balance after the change; the target counter is left out
  // because its own animation counts it there.
  UpdateAlltext(store().getInt("CoinCounter"), currentTarget);
  fp::Handle<fp::SceneObject> t = GetTarget(currentTarget, withText);
  if (AnimType == AnimType::TextAnim)
    startCoroutine(AnimateText(amount, process, t, withText, issave));
  else if (AnimationWay == AnimWay::Coins)
    startCoroutine(Animate(amount, CollectPosition, withText, issave, t, process));
  else
    startCoroutine(ParticleText(amount, CollectPosition, withText, issave, t, process));
}

int CoinManager::Coinval() const { return store().getInt("Coins"); }

fp::SceneObject* CoinManager::GetTarget(int i, bool isText) const {
  if (isDisable || !Targets::instance || i < 0) return nullptr;
  const auto& list = isText ? Targets::instance->Text_Targets : Targets::instance->Simple_Targets;
  return size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

// Each step reads "Coins" afresh, so steps from animations that overlap add up instead of
// overwriting one another. With Add and 5, a stored 120 becomes 125.
void CoinManager::Coin(fp::SceneObject* Target, bool isText, bool is_save, ProcessType process, int incerement,
                       bool isReset) {
  if (isReset) {
    store().setInt("Coins", incerement);
  } else {
    int s = Coinval();
    if (is_save) {
      if (process == ProcessType::Add)
        s += incerement;
      else if (process == ProcessType::Subtract)
        s -= incerement;
      store().setInt("Coins", s);
    }
    // Saving comes before this exit, so a coin that lands after the screen has closed still counts
    // and only its text is skipped.
    if (isDisable || !isText) return;
  }
  if (fp::Text* text = counterText(Target)) text->setText(std::to_string(Coinval()));
}

void CoinManager::PlaySound() {
  playEffect(Effect::Coin);
}

void CoinManager::UpdateAlltext(int _amount, int TargetId) {
  if (!Targets::instance) return;
  const auto& list = Targets::instance->Text_Targets;
  for (size_t i = 0; i < list.size(); ++i)
    if (int(i) != TargetId)
      if (fp::Text* text = counterText(list[i].get())) text->setText(std::to_string(_amount));
}

void CoinManager::ChangeCamera(fp::SceneObject* target) {
  // With isReset set the process is ignored and the balance is written into "Coins" as it is, even
  // while isDisable is true.
  Coin(target, true, false, ProcessType::None, store().getInt("CoinCounter"), true);
  cam = engine().findObjectOfType<fp::Camera>();
  m_Canvas = object().getComponent<fp::Canvas>();
  if (fp::Canvas* c = m_Canvas.get()) {
    c->renderMode = fp::RenderMode::ScreenSpaceCamera;
    c->setWorldCamera(cam.get());
    c->refresh();
  }
}

void CoinManager::FakeCall(int _amount, fp::SceneObject* Target) { startCoroutine(FakeAnimateText(_amount, Target)); }

fp::Task CoinManager::Animate(int amount, fp::Vec2 CollectPosition, bool isText, bool is_save,
                              fp::Handle<fp::SceneObject> _endTarget, ProcessType type) {
  co_await fp::waitSeconds(Animation_Delay);
  for (int i = 0; i < amount; ++i) {
    if (isDisable) break;
    // The loop has no wait inside, so n falls with each launch. From 11 idle coins an amount of 50
    // gives w = 5 and ten launches, 50 in total; the last 40 turns find one idle coin and launch
    // nothing.
    const size_t n = coins_Queue.size();
    int w = 0;
    // Up to ten coins are worth one each: a coin of a small reward never lands for nothing.
    if (n > size_t(amount) || (amount <= 10 && n >= 2))
      w = 1;
    else if (n >= 2)
      w = amount / 10;
    else
      continue;  // too few idle coins: this one is not launched
    fp::SceneObject* end = _endTarget ? _endTarget->child(0) : nullptr;
    if (!end) break;  // the counter has lost its icon: nothing to fly to
    fp::Handle<fp::SceneObject> coin = coins_Queue.front();
    coins_Queue.pop();
    if (!coin) continue;
    coin->setActive(true);
    const float r = engine().random().range(-Spread, Spread);
    coin->transform().setPosition({CollectPosition.x + r, CollectPosition.y, 0});
    const float d = engine().random().range(Min_AnimDuration, Max_AnimDuration);
    fp::Handle<CoinManager> self(this);
    fp::Tweens::move(*coin, end->transform().position(), d)
        .setEase(EaseType)
        .onComplete([self, coin, _endTarget, isText, is_save, type, w] {
          CoinManager* m = self.get();
          if (!m || !coin) return;
          coin->setActive(false);
          m->coins_Queue.push(coin);
          m->PlaySound();
          m->Coin(_endTarget.get(), isText, is_save, type, w, false);
        });
  }
}

fp::Task CoinManager::AnimateText(int amount, ProcessType type, fp::Handle<fp::SceneObject> Target, bool isText,
                                  bool is_save) {
  PlaySound();
  for (int i = 0; i < amount && !isDisable; ++i) {
    co_await fp::waitSeconds(1e-8);
    Coin(Target.get(), isText, is_save, type, 1, false);
  }
}

fp::Task CoinManager::ParticleText(int amount, fp::Vec2 CollectPosition, bool isText, bool is_save,
                                   fp::Handle<fp::SceneObject> _endTarget, ProcessType type) {
  PlaySound();
  fp::Handle<fp::SceneObject> burst = CoinParticle ? CoinParticle->instantiate(engine()) : nullptr;
  if (fp::SceneObject* p = burst.get()) {
    p->transform().setPosition({CollectPosition.x, CollectPosition.y, 0});
    p->transform().setLocalScale({CoinSize, CoinSize, CoinSize});
    if (auto* ps = p->getComponentInChildren<fp::ParticleSystem>()) ps->play();
  }
  for (int i = 0; i < amount && !isDisable; ++i) {
    co_await fp::waitSeconds(1e-9);
    Coin(_endTarget.get(), isText, is_save, type, 1, false);
  }
  // Leaves the burst two seconds to play after the count; the handle is then resolved again, as
  // the burst may be gone by that time.
  co_await fp::waitSeconds(2);
  if (fp::SceneObject* p = burst.get()) engine().destroy(p);
}

fp::Task CoinManager::FakeAnimateText(int amount, fp::Handle<fp::SceneObject> Target) {
  PlaySound();
  fp::Handle<fp::Text> text = counterText(Target.get());
  if (!text) co_return;  // no counter screen open: nothing to show
  // Starts from the digits on screen, not from a key, so it works for any counter: "120" with an
  // amount of 3 runs through 121, 122 and 123. Text that is no number starts from 0.
  int v = parseDecimalOrZero(text->text);
  for (int k = 0; k < amount; ++k) {
    ++v;
    co_await fp::waitSeconds(1e-7);
    if (!text) co_return;
    text->setText(std::to_string(v));
    if (isDisable) break;
  }
}

}  // namespace game
