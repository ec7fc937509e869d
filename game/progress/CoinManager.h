#pragma once
// Changes the coin balance for rewards and purchases and animates the change on the current
// screen's counters: coins flying to a counter, a particle burst, or the number counting alone.
// One manager lives for the whole run.
#include <memory>
#include <queue>

#include "game/progress/CoinEnums.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Prototype.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"
#include "platform/render/Camera.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Canvas.h"

namespace game {

class CoinManager : public fp::Component {
 public:
  /// The one manager; the first created wins.
  static CoinManager* instance;

  /// Idle coins, oldest first; they are children of this object's child 0 and never freed.
  std::queue<fp::Handle<fp::SceneObject>> coins_Queue;
  std::shared_ptr<fp::Prototype> CoinsPrefeb;
  std::shared_ptr<fp::Prototype> CoinParticle;
  float Animation_Delay = 0;
  float Min_AnimDuration = 0;
  float Max_AnimDuration = 0;
  float CoinSize = 0;
  float Spread = 0;
  fp::Ease EaseType = fp::Ease::Linear;
  AnimationType TypeAnimation = AnimationType::Rounded;
  std::shared_ptr<fp::AudioClip> CoinSound;

  /// True while no counter screen is open; only the counter registry writes it.
  bool isDisable = false;
  fp::Handle<fp::Canvas> m_Canvas;
  fp::Handle<fp::Camera> cam;

  template <class F>
  static void describe(F& f) {
    f.field("CoinsPrefeb", &CoinManager::CoinsPrefeb)
        .field("CoinParticle", &CoinManager::CoinParticle)
        .field("Animation_Delay", &CoinManager::Animation_Delay)
        .field("Min_AnimDuration", &CoinManager::Min_AnimDuration)
        .field("Max_AnimDuration", &CoinManager::Max_AnimDuration)
        .field("CoinSize", &CoinManager::CoinSize)
        .field("Spread", &CoinManager::Spread)
        .field("EaseType", &CoinManager::EaseType)
        .field("TypeAnimation", &CoinManager::TypeAnimation)
        .field("CoinSound", &CoinManager::CoinSound);
  }

  /// Changes the balance (when `issave`) at once, then animates on counter `currentTarget`.
  void CoinAnimation(int amount, fp::Vec2 CollectPosition, ProcessType process, AnimWay AnimationWay, bool issave,
                     bool withText, int currentTarget, AnimType AnimType, Animation_Set isFake);
  /// One step of the shown count "Coins", written on `Target`'s child 1 (or a reset to `incerement`).
  void Coin(fp::SceneObject* Target, bool isText, bool is_save, ProcessType process, int incerement, bool isReset);
  /// Shows the balance on `target` as the new shown count and puts the canvas on this scene's camera.
  void ChangeCamera(fp::SceneObject* target);
  /// Runs the digits of any counter up by `_amount`, for show.
  void FakeCall(int _amount, fp::SceneObject* Target);

  /// The shown count; 0 when never written.
  [[nodiscard]] int Coinval() const;
  /// Counter `i` of the current registry's text or plain list; null while no counter screen is open.
  [[nodiscard]] fp::SceneObject* GetTarget(int i, bool isText) const;
  /// The coin sound effect.
  void PlaySound();
  /// Adds 11 idle coins to the pool.
  void PrepareCoins();
  /// Shows `_amount` on every text counter but `TargetId`.
  void UpdateAlltext(int _amount, int TargetId);

 private:
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  fp::Task Animate(int amount, fp::Vec2 CollectPosition, bool isText, bool is_save,
                   fp::Handle<fp::SceneObject> _endTarget, ProcessType type);
  fp::Task AnimateText(int amount, ProcessType type, fp::Handle<fp::SceneObject> Target, bool isText, bool is_save);
  fp::Task ParticleText(int amount, fp::Vec2 CollectPosition, bool isText, bool is_save,
                        fp::Handle<fp::SceneObject> _endTarget, ProcessType type);
  fp::Task FakeAnimateText(int amount, fp::Handle<fp::SceneObject> Target);
};

}  // namespace game
