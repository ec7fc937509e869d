/*
 * Adds the advertising component types to the component registry, each under its class name as
 * text. It must run before anything looks them up by name, and a new component needs its own line.
 */
#include "game/advertising/AdvertisingComponents.h"

#include "game/advertising/AdScreen.h"
#include "game/advertising/AdsManager.h"
#include "game/advertising/ConsentManagementSystem.h"
#include "game/advertising/Firebase_Events.h"
#include "game/advertising/InterAd_Calling.h"
#include "platform/core/Registry.h"

namespace game {

void registerAdvertisingComponents() {
  auto& r = fp::ComponentRegistry::get();
  r.add<AdsManager>("AdsManager");
  r.add<InterAd_Calling>("InterAd_Calling");
  r.add<Firebase_Events>("Firebase_Events");
  r.add<ConsentManagementSystem>("ConsentManagementSystem");
  r.add<AdScreen>("AdScreen");
}

}  // namespace game
