#pragma once
// The walker: takes its path from its drawer, walks it with rigid-body tweens when the level
// starts the walk, turns to face its way, reacts to contacts and, for a player walker, decides.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"

#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAsset.h"
#include "platform/tween/Animator.h"
#include "platform/ui/Image.h"

namespace game {

class Level;

class Character : public fp::Component {
 public:
  bool is_Player = true;
  fp::Handle<Level> _level;
  fp::Handle<fp::SceneObject> Indicator;
  fp::Handle<fp::SceneObject> Player;
  fp::Handle<fp::Image> Check;
  std::vector<std::shared_ptr<fp::Sprite>> sp;
  bool isCharacter_Move = false;
  bool isLevel_Fail = false;
  bool isReach = false;
  fp::Handle<fp::SceneObject> House;
  std::vector<fp::Vec2> points;
  const std::array<std::string, 6> levelFail_Items{"Player", "Obstacles", "RemoveObs", "Vehical", "Thief", "Barrier"};
  fp::Vec2 lastPoint;
  fp::Handle<fp::Animator> _animate;
  int count = 0;
  bool ReDraw = false;
  bool canCollide = false;
  bool take_decision = false;
  bool Move = false;
  float x = 0.65f;
  float y = 0.65f;

  template <class F>
  static void describe(F& f) {
    f.field("is_Player", &Character::is_Player)
        .field("Player", &Character::Player)
        .field("Check", &Character::Check)
        .field("sp", &Character::sp);
  }

  /// The drawer hands over a finished path (already in `points`).
  void DrawDone(fp::Vec2 last, bool can_Indicate);
  /// Starts or continues the walk.
  void Move_Player();
  /// The player walker's decision: reached its house or not.
  void MakeDecision();
  /// The tag of what failed this player walker by touching it; empty if nothing did.
  [[nodiscard]] const std::string& failedOn() const { return failedOn_; }

 private:
  void start() override;
  void onTriggerEnter(fp::Collider2D& other) override;
  void onCollisionBegin(const fp::Collision2D& c) override;
  void onCollisionEnd(const fp::Collision2D& c) override;

  float CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const;
  void SetDirection(float point1, float point2);
  void fail_Collide(bool isPlayer);
  void stopAnim();
  void finilize();
  void trigger(const char* name);
  [[nodiscard]] bool isFailTag(const std::string& tag) const;
  [[nodiscard]] fp::Rigidbody2D* body() const;

  fp::TweenRef moveTween_;
  std::string failedOn_;
};

}  // namespace game
