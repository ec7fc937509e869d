#include "game/level_play/GameManager.h"

#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

void GameManager::awake() {
  if (!Instance)
    Instance = this;
  else
    engine().destroy(&object());  // the first instance wins
  engine().dontDestroyOnLoad(&object());
}

void GameManager::start() {
  fp::SettingsStore& s = fp::SettingsStore::current();
  if (s.getInt("Update") != 0) return;
  s.setInt("Update", 1);
  s.setInt("Hint", 2);
}

void GameManager::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace game
