/*
 * Registers the app shell's component types with the component registry and fills ButtonCall's
 * table, which ties a call name used in scene data to a C++ method. The on() and onText() helpers
 * wrap a member function in a lambda that looks up the component on the object it is given and
 * returns whether it was found. registerAppShellComponents() is the single entry point and does
 * both jobs, component types first and button calls last.
 */
#include "game/app_shell/AppShellComponents.h"

#include "game/app_shell/BackKey.h"
#include "game/app_shell/CanvasAdjust.h"
#include "game/app_shell/FlexibleGridLayout.h"
#include "game/app_shell/GotoScene.h"
#include "game/app_shell/LoadScene.h"
#include "game/app_shell/LoadingCharacter.h"
#include "game/app_shell/SafeArea.h"
#include "game/app_shell/SafeInset.h"
#include "game/app_shell/SkinLook.h"
#include "game/app_shell/SounOnOff.h"
#include "game/app_shell/SoundManager.h"
#include "game/app_shell/Splash.h"
#include "game/app_shell/StartupStep.h"
#include "game/app_shell/StoreLinks.h"
#include "game/level_play/ButtonCall.h"
#include "game/progress/LevelSelection.h"
#include "game/progress/Targets.h"
#include "platform/core/Registry.h"

namespace game {

namespace {

// The lookup happens at each call, so no component pointer outlives a press, and an object without
// a T gives false instead of a null dereference. T is deduced from the method:
// on(&Targets::RateUs) looks for a Targets.
template <class T>
ButtonCall::Call on(void (T::*op)()) {
  return [op](fp::SceneObject& o) {
    T* c = o.getComponent<T>();
    if (c) (c->*op)();
    return c != nullptr;
  };
}

// Here arg is fixed at registration and copied into the lambda, so one method can serve two names
// with opposite values.
template <class T>
ButtonCall::Call on(void (T::*op)(bool), bool arg) {
  return [op, arg](fp::SceneObject& o) {
    T* c = o.getComponent<T>();
    if (c) (c->*op)(arg);
    return c != nullptr;
  };
}

// Unlike the bool form, the text is not bound here: it arrives with each call, so one entry serves
// every scene name.
template <class T>
ButtonCall::TextCall onText(void (T::*op)(const std::string&)) {
  return [op](fp::SceneObject& o, const std::string& text) {
    T* c = o.getComponent<T>();
    if (c) (c->*op)(text);
    return c != nullptr;
  };
}

// The menu's and the other screens' buttons, as scenes name them in ButtonCall.
void registerButtonCalls() {
  ButtonCall::addTextCall("SceneName", onText(&GotoScene::SceneName));
  ButtonCall::addTextCall("LoadSceneWithAd", onText(&GotoScene::LoadSceneWithAd));
  // The policy page is a build setting: the button clicks (Targets) and opens it (GotoScene).
  ButtonCall::addCall("PrivacyPolicy()", [](fp::SceneObject& o) {
    // Either component may be absent: whichever is present acts, and the call counts as handled if
    // at least one was found. A plain on() would reach only one component type.
    auto* t = o.getComponent<Targets>();
    auto* g = o.getComponent<GotoScene>();
    if (t) t->PrivacyPolicy();
    if (g) g->PrivacyPolicy(privacyPolicyPage());
    return t || g;
  });
  ButtonCall::addCall("PlayBtnSound()", on(&Targets::PlayBtnSound));
  ButtonCall::addCall("MoreGames()", on(&Targets::MoreGames));
  ButtonCall::addCall("RateUs()", on(&Targets::RateUs));
  ButtonCall::addCall("load()", on(&Targets::load));
  ButtonCall::addCall("PlayAnim()", on(&Targets::PlayAnim));
  ButtonCall::addCall("PlayAnim2()", on(&Targets::PlayAnim2));
  ButtonCall::addCall("PlayAnim3()", on(&Targets::PlayAnim3));
  ButtonCall::addCall("PlayAnim4()", on(&Targets::PlayAnim4));
  ButtonCall::addCall("PlayAnim5()", on(&Targets::PlayAnim5));
  // The argument is part of the name being registered, so the bool in the string and the bool
  // bound beside it must agree.
  ButtonCall::addCall("LevelSelection_Scene(true)", on(&LevelSelection::LevelSelection_Scene, true));
  ButtonCall::addCall("LevelSelection_Scene(false)", on(&LevelSelection::LevelSelection_Scene, false));
  ButtonCall::addCall("ChangePage(true)", on(&LevelSelection::ChangePage, true));
  ButtonCall::addCall("ChangePage(false)", on(&LevelSelection::ChangePage, false));
  ButtonCall::addCall("PlayNewest()", on(&LevelSelection::PlayNewest));
}

}  // namespace

void registerAppShellComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<SoundManager>("SoundManager");
  r.add<SounOnOff>("SounOnOff");
  r.add<FlexibleGridLayout>("FlexibleGridLayout");
  r.add<GotoScene>("GotoScene");
  r.add<Splash>("Splash");
  r.add<LoadScene>("LoadScene");
  r.add<LoadingCharacter>("LoadingCharacter");
  r.add<StartupStep>("StartupStep");
  r.add<CanvasAdjust>("CanvasAdjust");
  r.add<SafeArea>("SafeArea");
  r.add<SafeInset>("SafeInset");
  r.add<BackKey>("BackKey");
  r.add<SkinLook>("SkinLook");
  registerButtonCalls();
}

}  // namespace game
