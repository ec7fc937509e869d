#include "game/cross_promotion/CP_Manager.h"

namespace game {

CP_Manager* CP_Manager::Instance = nullptr;

}  // namespace game
