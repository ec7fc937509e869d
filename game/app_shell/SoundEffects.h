#pragma once
// The sound effects by number, and the one helper every part of the game plays them through.
#include "game/app_shell/SoundManager.h"

namespace game {

/// The effect numbers of SoundManager::PlaySingleSound.
namespace Effect {
inline constexpr int ButtonClick = 0;
inline constexpr int SpinTick = 1;
inline constexpr int SpinPrize = 2;
inline constexpr int Coin = 3;
inline constexpr int WalkerFails = 4;
inline constexpr int LevelWon = 5;
inline constexpr int LevelComplete = 6;
}  // namespace Effect

/// Plays effect `i` through the scene's sound player, when there is one (CompPlay: see PlaySingleSound).
inline void playEffect(int i, bool CompPlay = false) {
  if (SoundManager::Instance) SoundManager::Instance->PlaySingleSound(i, CompPlay);
}

}  // namespace game
