/*
 * Keeps the count in `a` and mirrors it in the text, so counting works without a text. Each
 * enabling resets the count and recomputes the offer.
 */
#include "game/hazards/DiamondCollect.h"

#include <string>

#include "game/level_play/GameManager.h"
#include "game/progress/CounterText.h"
#include "platform/core/Log.h"
#include "platform/storage/SettingsStore.h"

namespace game {

int DiamondCollect::val() const {
  const fp::Text* t = Amount.get();
  return t ? parseDecimalOrZero(t->text) : 0;
}

void DiamondCollect::val(int v) {
  a = v;
  if (fp::Text* t = Amount.get()) t->setText(std::to_string(v));
}

void DiamondCollect::increment_Diamond() { val(a + 1); }

void DiamondCollect::onEnable() {
  val(0);
  const int u = fp::SettingsStore::current().getInt("Unlock_Levels");
  fp::log::debug(std::to_string(u - 1));
  const GameManager* gm = GameManager::Instance;
  // With 5 stored and a maximum of 10, level 5 passes and level 4 does not; with 10 stored, none
  // does.
  Level_Pass = gm && gm->LevelNo > u - 1 && u + 1 <= gm->Max_Levels;
}

}  // namespace game
