#pragma once
// The gameplay scene's controller: places the level, offers the hint, paces interstitials, and
// turns the level's outcome into a replay or the level-complete panel and the gem reward.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"

#include "platform/render/Camera.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

class Level;

class GamePlayManager : public fp::Component {
 public:
  fp::Handle<fp::TweenAnimation> Germs_Bar;
  fp::Handle<fp::Text> Collected_Germs;
  fp::Handle<fp::Text> Reward_Germs;
  fp::Handle<fp::Text> Level_Text;
  fp::Handle<fp::Camera> _camera;
  fp::Handle<fp::SceneObject> LevelParent;
  fp::Handle<fp::SceneObject> LevelComplete;
  fp::Handle<fp::SceneObject> Hint;
  fp::Handle<fp::SceneObject> Hint_Ad;
  fp::Handle<fp::SceneObject> Hint_Count;
  fp::Handle<fp::Text> Counter;
  /// The level-complete panel's bonus button: unavailable while no rewarded advertisement is ready.
  fp::Handle<fp::Button> Bonus_Button;
  /// Shown on the level-complete panel when the last shipped level has been won.
  fp::Handle<fp::SceneObject> All_Done;
  /// The short line that says why a level was lost (its parent is the line's backing, shown with it).
  fp::Handle<fp::Text> Loss_Text;
  /// Particle bursts played on a win.
  fp::Handle<fp::SceneObject> Confetti;
  /// Drawn above the level-complete panel's dim on a win, so the gems visibly fly into it.
  fp::Handle<fp::SceneObject> Gem_Counter_Front;
  /// The bar along the top of the screen: the level is fitted below it.
  fp::Handle<fp::SceneObject> Top_Bar;

  fp::Handle<Level> currentLevel;
  int levelIndex = 0;
  int retry_Level = 0;
  int MaxLevels = 0;
  int Germs = 0;
  int min_germs = 0;
  int max_germs = 0;
  bool HintUse = false;

  template <class F>
  static void describe(F& f) {
    f.field("Germs_Bar", &GamePlayManager::Germs_Bar)
        .field("Collected_Germs", &GamePlayManager::Collected_Germs)
        .field("Reward_Germs", &GamePlayManager::Reward_Germs)
        .field("Level_Text", &GamePlayManager::Level_Text)
        .field("_camera", &GamePlayManager::_camera)
        .field("LevelParent", &GamePlayManager::LevelParent)
        .field("LevelComplete", &GamePlayManager::LevelComplete)
        .field("Hint", &GamePlayManager::Hint)
        .field("Hint_Ad", &GamePlayManager::Hint_Ad)
        .field("Hint_Count", &GamePlayManager::Hint_Count)
        .field("Counter", &GamePlayManager::Counter)
        .field("Bonus_Button", &GamePlayManager::Bonus_Button)
        .field("All_Done", &GamePlayManager::All_Done)
        .field("Loss_Text", &GamePlayManager::Loss_Text)
        .field("Confetti", &GamePlayManager::Confetti)
        .field("Gem_Counter_Front", &GamePlayManager::Gem_Counter_Front)
        .field("Top_Bar", &GamePlayManager::Top_Bar);
  }

  /// The level's outcome: true = won.
  void LevelDecision(bool val);
  /// Level-end choice: true = watch an advertisement for the bonus, false = take the collected gems.
  void Give_Germs(bool val);
  /// Level-end choice and the automatic step after a loss: play this level again.
  void Retry();
  /// true = the automatic check at the level's start; false = the player asks for a hint.
  void Give_Hint(bool val);

  [[nodiscard]] bool levelComplete() const { return level_Comp; }
  [[nodiscard]] bool levelEnd() const { return isLevelEnd; }
  [[nodiscard]] bool nextSceneAsked() const { return nextScene; }
  [[nodiscard]] bool germsPaid() const { return germs_Paid; }
  /// What a loss line says for the tag of what failed a walker (empty tag: it never reached home).
  [[nodiscard]] static std::string lossReason(const std::string& tag);
  /// A rewarded advertisement can be shown now.
  [[nodiscard]] static bool rewardAdReady();

 private:
  void start() override;
  void update() override;
  void Generate_Level();
  void Calculate_Rewarded_Germs();
  void Germs_Animate(bool val);
  fp::Task wait();
  void Next_Level();
  void LoadScene();
  bool check_Hint(bool val);
  void SetHint(int _hint);
  /// Credits the gems due (with their flight) unless they have been credited already.
  void payGerms();
  /// The level after the one just won: level 1 after the last.
  [[nodiscard]] int nextLevelIndex() const;
  /// Makes the bonus button and the hint's advertisement face say whether an advertisement is ready.
  void showAdAvailability();
  /// The failing walkers flash and shake and the loss line says why, until the replay.
  void showLoss();
  fp::Task flashFailed(std::vector<fp::Handle<fp::Image>> images);

  bool nextScene = false;
  bool level_Comp = false;
  bool isLevelEnd = false;
  bool germs_Paid = false;
  int pending_Bonus = 0;  // drawn by the bonus count-up, not yet added to Germs
  std::vector<fp::Handle<fp::ParticleSystem>> confettiBursts_;
};

}  // namespace game
