#pragma once
// A level's switchboard: its walkers, house colliders and hint lines; starts the walk when every
// walker has a path and reports the outcome when every player walker has decided.
#include <vector>

#include "game/hazards/Road.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include "platform/physics/BoxCollider2D.h"
#include "platform/tween/TweenAnimation.h"

namespace game {

class Character;
class GamePlayManager;

class Level : public fp::Component {
 public:
  fp::Handle<fp::SceneObject> Hint;
  fp::Handle<fp::SceneObject> IOS_Hint;
  fp::Handle<fp::TweenAnimation> Diamond_Collect;
  fp::Handle<GamePlayManager> _manager;
  std::vector<fp::Handle<Character>> Players;
  std::vector<fp::Handle<Character>> Non_Players;
  std::vector<fp::Handle<fp::BoxCollider2D>> Houses;
  /// The level's roads; those not running yet start when the walkers set off.
  std::vector<fp::Handle<Road>> _road;

  template <class F>
  static void describe(F& f) {
    f.field("Hint", &Level::Hint)
        .field("IOS_Hint", &Level::IOS_Hint)
        .field("Diamond_Collect", &Level::Diamond_Collect)
        .field("Houses", &Level::Houses)
        .field("_road", &Level::_road);
  }

  /// A walker's path is ready; `val` is true for its first report, false for a redrawn path.
  void MovePlayer(bool val);
  /// A player walker has come to a decision.
  void Check_Level();
  /// Leaves only house `id` switchable while its walker's path is drawn; -1 switches all back on.
  void IgnoreCollider(int id);

  [[nodiscard]] int playerCount() const { return Player_Count; }

  /// The colour shapes setting, read as the level is loaded so the whole level agrees on it.
  bool colourShapes = true;

 private:
  void awake() override;
  bool Level_Decision();

  int Player_Count = 0;
};

}  // namespace game
