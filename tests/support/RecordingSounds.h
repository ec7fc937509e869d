#pragma once
// A test double of the sound player: records the number of every effect the game plays, and
// registers itself as the instance while it lives (made before a scene loads, it takes the place
// of the scene's own player).
#include <vector>

#include "game/app_shell/SoundManager.h"

namespace fp::test {

class RecordingSounds : public game::SoundManager {
 public:
  RecordingSounds() : previous_(Instance) { Instance = this; }
  ~RecordingSounds() override {
    if (Instance == this) Instance = previous_;
  }
  RecordingSounds(const RecordingSounds&) = delete;
  RecordingSounds& operator=(const RecordingSounds&) = delete;

  void PlaySingleSound(int i, bool) override { effects.push_back(i); }
  /// The effects so far, then forgotten.
  std::vector<int> take() { return std::exchange(effects, {}); }

  std::vector<int> effects;

 private:
  game::SoundManager* previous_;
};

}  // namespace fp::test
