/*
 * Logs the start on the first call and ignores later ones.
 */
#include "platform/sdk/GameMetrics.h"

#include "platform/core/Log.h"

namespace fp::sdk {

void GameMetrics::initialize() {
  if (initialized_) return;
  initialized_ = true;
  fp::log::info("game metrics: initialized");
}

}  // namespace fp::sdk
