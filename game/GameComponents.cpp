/*
 * Makes the game's component types known to the shared registry under fixed names, and sets which
 * level the game opens on. Some types are added here directly, while the progress, app shell,
 * hazard and advertising groups add theirs through their own functions. Registration has to come
 * before any scene that refers to these names is loaded.
 */
#include "game/GameComponents.h"

#include "game/advertising/AdvertisingComponents.h"
#include "game/app_shell/AppShellComponents.h"
#include "game/app_shell/SaveNotice.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/cross_promotion/LoadCp.h"
#include "game/hazards/HazardComponents.h"
#include "game/level_play/Character.h"
#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "game/level_play/ButtonCall.h"
#include "game/level_play/ColourShapesSwitch.h"
#include "game/level_play/HintLine.h"
#include "game/level_play/HouseType.h"
#include "game/level_play/Level.h"
#include "game/level_play/Lesson.h"
#include "game/level_play/PathCreater.h"
#include "game/progress/ProgressComponents.h"
#include "platform/core/Registry.h"
#include "platform/storage/SettingsStore.h"

namespace game {

void registerGameComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<GameManager>("GameManager");
  r.add<Level>("Level");
  r.add<HouseType>("HouseType");
  r.add<GamePlayManager>("GamePlayManager");
  r.add<PathCreater>("PathCreater");
  r.add<Character>("Character");
  r.add<HintLine>("HintLine");
  r.add<Lesson>("Lesson");
  r.add<ColourShapesSwitch>("ColourShapesSwitch");
  r.add<ButtonCall>("ButtonCall");
  registerProgressComponents();
  registerAppShellComponents();
  r.add<SaveNotice>("SaveNotice");
  registerHazardComponents();
  registerAdvertisingComponents();
  r.add<CP_Manager>("CP_Manager");
  r.add<LoadCp>("LoadCp");
}

// Takes effect only once a GameManager instance exists; before that it returns without doing
// anything. LevelNo counts from 0, so a chosen level 3 is stored as 2, while the saved
// Unlock_Levels value is used as it is.
void applyStartLevel(fp::Engine&, std::optional<int> level) {
  if (!GameManager::Instance) return;
  // Without a chosen level the game opens on the newest unlocked one.
  GameManager::Instance->LevelNo = level ? *level - 1 : fp::SettingsStore::current().getInt("Unlock_Levels");
}

}  // namespace game
