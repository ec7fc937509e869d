#pragma once
// A screen's counter registry: the counters that show the balance and the plain ones, and the
// signal to the coin manager that a counter screen has opened or closed. It also carries the
// menu actions the screen's buttons call: the click, the store links, a scene jump and the
// coin shows.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class Targets : public fp::Component {
 public:
  /// The registry of the current screen; the one created last wins.
  static Targets* instance;

  /// Counters that show the balance.
  std::vector<fp::Handle<fp::SceneObject>> Text_Targets;
  /// Counters of numbers that are not saved; they show "0" when the screen opens.
  std::vector<fp::Handle<fp::SceneObject>> Simple_Targets;
  /// Index of the counter the coin shows (PlayAnim ... PlayAnim5) run on.
  int a = 0;

  template <class F>
  static void describe(F& f) {
    f.field("Text_Targets", &Targets::Text_Targets)
        .field("Simple_Targets", &Targets::Simple_Targets)
        .field("a", &Targets::a);
  }

  /// The button click; skipped while another effect still sounds.
  void PlayBtnSound();
  /// The click of the privacy button; the page itself opens through GotoScene.PrivacyPolicy.
  void PrivacyPolicy();
  /// The click, then the maker's page on the store.
  void MoreGames();
  /// The click, then this app's page on the store.
  void RateUs();
  /// Loads the scene at build index 1.
  void load();
  /// Does nothing: screens that need a pop-up use their own components.
  void OpenPopup(int i);
  /// The index of the first text counter that is active in the scene; 0 when none is.
  [[nodiscard]] int GetByActive() const;
  /// The text counter counts up by 200 (saved).
  void PlayAnim();
  /// Plain counter `a` runs its digits up by 200; nothing is saved.
  void PlayAnim2();
  /// 200 coins fly from the world origin to the text counter (saved).
  void PlayAnim3();
  /// The text counter counts down by 200 (saved; the balance may go below zero).
  void PlayAnim4();
  /// A particle burst at the world origin while the text counter counts up by 800 (saved).
  void PlayAnim5();

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace game
