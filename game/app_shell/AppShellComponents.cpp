#include "game/app_shell/AppShellComponents.h"

#include "game/app_shell/FlexibleGridLayout.h"
#include "game/app_shell/SounOnOff.h"
#include "game/app_shell/SoundManager.h"
#include "platform/core/Registry.h"

namespace game {

void registerAppShellComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<SoundManager>("SoundManager");
  r.add<SounOnOff>("SounOnOff");
  r.add<FlexibleGridLayout>("FlexibleGridLayout");
}

}  // namespace game
