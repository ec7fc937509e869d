/*
 * Claims Instance and, while "Update" still reads 0, stores a starting stock of two hints.
 */
#include "game/level_play/GameManager.h"

#include "game/LongLived.h"
#include "platform/core/Engine.h"
#include "platform/storage/SettingsStore.h"

namespace game {

GameManager* GameManager::Instance = nullptr;

void GameManager::awake() { claimFirstInstance(Instance, this); }

void GameManager::start() {
  fp::SettingsStore& s = fp::SettingsStore::current();
  // A nonzero mark keeps later starts from refilling the hints.
  if (s.getInt("Update") != 0) return;
  s.setInt("Update", 1);
  s.setInt("Hint", 2);
}

void GameManager::onDestroy() { releaseInstance(Instance, this); }

}  // namespace game
