#pragma once
// The values one scene hands to the next, alive for the whole run; writes the first-run defaults.
#include <string>

#include "platform/core/Component.h"

namespace game {

class GameManager : public fp::Component {
 public:
  static GameManager* Instance;

  std::string SceneName;
  bool isLoadAd = false;
  int LevelNo = 0;
  int Max_Levels = 0;
  bool isRetry = false;
  int CP_call = 0;

  template <class F>
  static void describe(F& f) {
    f.field("SceneName", &GameManager::SceneName)
        .field("isLoadAd", &GameManager::isLoadAd)
        .field("LevelNo", &GameManager::LevelNo)
        .field("Max_Levels", &GameManager::Max_Levels)
        .field("isRetry", &GameManager::isRetry)
        .field("CP_call", &GameManager::CP_call);
  }

 private:
  void awake() override;
  void start() override;
  void onDestroy() override;
};

}  // namespace game
