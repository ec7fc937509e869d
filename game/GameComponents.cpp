#include "game/GameComponents.h"

namespace game {

void registerGameComponents() {}

void applyStartLevel(fp::Engine&, std::optional<int>) {}

}  // namespace game
