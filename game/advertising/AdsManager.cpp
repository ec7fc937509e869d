#include "game/advertising/AdsManager.h"

namespace game {

AdsManager* AdsManager::Instance = nullptr;

}  // namespace game
