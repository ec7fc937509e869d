#include "game/app_shell/GotoScene.h"

#include "game/advertising/AdsManager.h"
#include "game/app_shell/SoundEffects.h"
#include "game/level_play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"

namespace game {

GotoScene* GotoScene::Instance = nullptr;

void GotoScene::awake() { Instance = this; }

void GotoScene::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GotoScene::toLoadingScreen(const std::string& next) {
  // The banner must be gone before the loading screen shows.
  if (AdsManager::Instance) AdsManager::Instance->Hide_BannerAd_Medium();
  fp::SceneManager& scenes = engine().scenes();
  if (!GameManager::Instance) {
    // Without the game state the loading screen would not know where to go: go there directly.
    fp::log::error("GotoScene: no GameManager; opening '" + next + "' without the loading screen");
    scenes.loadScene(next);
    return;
  }
  scenes.loadScene("Loading");
  GameManager::Instance->SceneName = next;
}

void GotoScene::SceneName(const std::string& Name) { toLoadingScreen(Name); }

void GotoScene::LoadSceneWithAd(const std::string& Scenename) {
  playEffect(Effect::ButtonClick, true);
  if (GameManager::Instance) GameManager::Instance->isLoadAd = true;
  toLoadingScreen(Scenename);
}

void GotoScene::PrivacyPolicy(const std::string& Url) { fp::Device::openUrl(Url); }

}  // namespace game
