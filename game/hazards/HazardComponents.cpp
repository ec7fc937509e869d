/*
 * Enters seven component types in the shared registry, then calls the drawers' registration, so
 * one call covers both groups. The strings are the registered names, "Vehical" included, and have
 * to match the names used for lookup.
 */
#include "game/hazards/HazardComponents.h"

#include "game/drawers/DrawerComponents.h"
#include "game/hazards/Barrier.h"
#include "game/hazards/BarrierList.h"
#include "game/hazards/DiamondCollect.h"
#include "game/hazards/MoveDiamond.h"
#include "game/hazards/Obstacles.h"
#include "game/hazards/Road.h"
#include "game/hazards/Vehical.h"
#include "platform/core/Registry.h"

namespace game {

void registerHazardComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<DiamondCollect>("DiamondCollect");
  r.add<MoveDiamond>("MoveDiamond");
  r.add<Obstacles>("Obstacles");
  r.add<Road>("Road");
  r.add<Vehical>("Vehical");
  r.add<Barrier>("Barrier");
  r.add<BarrierList>("BarrierList");
  registerDrawerComponents();
}

}  // namespace game
