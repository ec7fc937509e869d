#include "game/hazards/HazardComponents.h"

#include "game/hazards/DiamondCollect.h"
#include "game/hazards/MoveDiamond.h"
#include "platform/core/Registry.h"

namespace game {

void registerHazardComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<DiamondCollect>("DiamondCollect");
  r.add<MoveDiamond>("MoveDiamond");
}

}  // namespace game
