/*
 * Enters five component types in the shared component registry, each under a string equal to its
 * class name. Those strings are the registered names, so renaming a class need not change them.
 */
#include "game/drawers/DrawerComponents.h"

#include "game/drawers/DrawLine.h"
#include "game/drawers/DrawPath.h"
#include "game/drawers/DrawingLab.h"
#include "game/drawers/LineDraw.h"
#include "game/drawers/PathCreator.h"
#include "game/level_play/Character.h"  // DrawPath's walker field needs the whole type
#include "platform/core/Registry.h"

namespace game {

void registerDrawerComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<DrawPath>("DrawPath");
  r.add<DrawLine>("DrawLine");
  r.add<LineDraw>("LineDraw");
  r.add<PathCreator>("PathCreator");
  r.add<DrawingLab>("DrawingLab");
}

}  // namespace game
