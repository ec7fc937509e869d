/*
 * Turns a back press into at most one action: a visible blocker cancels it, otherwise the first
 * open panel closes, otherwise a scene change is requested.
 */
#include "game/app_shell/BackKey.h"

#include "game/app_shell/GotoScene.h"
#include "game/app_shell/SoundEffects.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

namespace game {

void BackKey::update() {
  if (fp::Input::backPressed()) Back();
}

void BackKey::Back() {
  for (auto& h : Blockers)
    if (fp::SceneObject* b = h.get(); b && b->activeInHierarchy()) return;
  for (auto& h : Panels) {
    // Only the panel's own flag is tested, so one under a hidden parent still counts as open and
    // uses up the press.
    if (fp::SceneObject* p = h.get(); p && p->activeSelf()) {
      playEffect(Effect::ButtonClick);
      p->setActive(false);
      return;
    }
  }
  if (SceneName.empty()) return;
  // A second press while the loading screen is already asked for changes nothing.
  if (engine().scenes().hasPendingLoad()) return;
  playEffect(Effect::ButtonClick);
  if (GotoScene::Instance)
    GotoScene::Instance->SceneName(SceneName);
  else
    engine().scenes().loadScene(SceneName);
}

}  // namespace game
