#include "game/progress/ProgressComponents.h"

#include "game/progress/CoinManager.h"
#include "game/progress/Targets.h"
#include "platform/core/Registry.h"

namespace game {

void registerProgressComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<CoinManager>("CoinManager");
  r.add<Targets>("Targets");
}

}  // namespace game
