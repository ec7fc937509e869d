/*
 * Marks the service as started and logs it; repeated calls do nothing.
 */
#include "platform/sdk/GameAnalytics.h"

#include "platform/core/Log.h"

namespace fp::sdk {

void GameAnalytics::initialize() {
  if (initialized_) return;
  initialized_ = true;
  fp::log::info("GameAnalytics: initialized");
}

}  // namespace fp::sdk
