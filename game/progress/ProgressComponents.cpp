/*
 * Ties each progress component type to the name the scene loader knows it by.
 */
#include "game/progress/ProgressComponents.h"

#include "game/progress/CoinManager.h"
#include "game/progress/LevelItem.h"
#include "game/progress/LevelSelection.h"
#include "game/progress/ShopSpins.h"
#include "game/progress/ShopTab.h"
#include "game/progress/Spin.h"
#include "game/progress/Targets.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/Registry.h"

namespace game {

// Covers the shop and level components as well, eight types in all; a new progress component needs
// its own line here.
void registerProgressComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<CoinManager>("CoinManager");
  r.add<Targets>("Targets");
  r.add<ShopSpins>("ShopSpins");
  r.add<Spin>("Spin");
  r.add<ShopTab>("ShopTab");
  r.add<UnlockItem>("UnlockItem");
  r.add<LevelSelection>("LevelSelection");
  r.add<LevelItem>("LevelItem");
}

}  // namespace game
