/*
 * Writes a message only while the inverted switch AdsManager::Logs is false.
 */
#include "game/advertising/Logging.h"

#include "game/advertising/AdsManager.h"
#include "platform/core/Log.h"

namespace game {

void Logging::Log(std::string_view message) {
  if (!AdsManager::Logs) fp::log::info(message);
}

}  // namespace game
