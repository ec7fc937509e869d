#pragma once
// Sound effects by number through the one sound player, when there is one.
#include "game/app_shell/SoundManager.h"

namespace game {

inline void playEffect(int i, bool CompPlay) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySingleSound(i, CompPlay);
}

}  // namespace game
