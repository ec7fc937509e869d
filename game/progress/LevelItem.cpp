/*
 * Works out a level button's number from its page and draws that level's tile, stars and lock.
 */
#include "game/progress/LevelItem.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace game {

int LevelItem::index_give(int page) {
  // Pages count from 0: page 1, index 2 is level 11.
  const int level = page * 8 + index + 1;
  fp::log::debug(std::to_string(level));
  return level;
}

void LevelItem::RefreshItem(bool isDone, std::shared_ptr<fp::Sprite> Level_sp, int level) {
  if (auto* own = object().getComponent<fp::Image>()) own->setSprite(std::move(Level_sp));
  const int earned = isDone ? fp::SettingsStore::current().getInt("StarsLevel" + std::to_string(level)) : 0;
  // A sprite list that is too short gives a null sprite instead of an out-of-range read.
  auto look = [this](size_t k) { return k < Star_Sp.size() ? Star_Sp[k] : nullptr; };
  for (size_t i = 0; i < Stars.size(); ++i)
    if (fp::Image* star = Stars[i].get()) star->setSprite(look(int(i) < earned ? 1 : 0));
  if (fp::SceneObject* lock = lockObj.get()) lock->setActive(!isDone);
}

}  // namespace game
