/*
 * Takes a walker from its drawn path to its result. DrawDone stores the end point and informs the
 * level; Move_Player then runs one body tween per path point, each completion starting the next,
 * and finishes with a short tween to lastPoint. For a player walker the end of the path or a
 * failing contact leads to MakeDecision, which shows the result and shortly afterwards has the
 * level check itself. Other walkers turn static at the end of their path. A failing contact sets
 * canCollide, which stops the chain of tweens.
 */
#include "game/level_play/Character.h"

#include <algorithm>
#include <limits>

#include "game/app_shell/SoundEffects.h"
#include "game/level_play/Level.h"
#include "game/level_play/Names.h"
#include "game/level_play/ScreenVariant.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Screen.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Animator.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"

namespace game {

void Character::start() {
  _animate = object().getComponent<fp::Animator>();
  const std::string& n = object().name();
  if (isRouteWalkerName(n)) {
    // x and y are only the scale sizes that SetDirection applies on a turn; the transform keeps
    // its scale until then. The name test comes first, so a route walker gets 0.9 on tall screens
    // too.
    x = y = 0.9f;
  } else if (isTallScreen()) {
    x = y = 0.75f;
  }
}

fp::Rigidbody2D* Character::body() const { return object().getComponent<fp::Rigidbody2D>(); }

void Character::trigger(const char* name) {
  if (fp::Animator* a = _animate.get()) a->setTrigger(name);
}

bool Character::isFailTag(const std::string& tag) const {
  return std::find(levelFail_Items.begin(), levelFail_Items.end(), tag) != levelFail_Items.end();
}

void Character::DrawDone(fp::Vec2 last, bool can_Indicate) {
  if (fp::SceneObject* ind = Indicator.get()) ind->setActive(can_Indicate);
  lastPoint = last;
  Level* level = _level.get();
  // The first finished path passes true to MovePlayer and later ones pass false, which lets the
  // level tell a redrawn path from a new one.
  if (ReDraw) {
    if (level) level->MovePlayer(false);
    return;
  }
  fp::log::debug("Draw Complete");
  ReDraw = true;
  if (level) level->MovePlayer(true);
}

float Character::CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const {
  // The distance is used directly as seconds, so the move runs at one unit per second. Without
  // path points the duration is infinite.
  if (points.empty()) return std::numeric_limits<float>::infinity();
  return fp::Vec2::distance(point1, point2);
}

void Character::SetDirection(float point1, float point2) {
  fp::Vec3 s = transform().localScale();
  // A positive x scale faces left, so walking right needs the negative one: from 1 to 4 with x =
  // 0.65 sets -0.65. Equal values keep the current facing.
  if (point1 < point2) {
    fp::log::debug("Right");
    if (fp::Image* c = Check.get()) c->transform().setLocalScale({-1, 1, 0});
    transform().setLocalScale({-x, y, s.z});
  } else if (point1 > point2) {
    fp::log::debug("Left");
    if (fp::Image* c = Check.get()) c->transform().setLocalScale({1, 1, 0});
    transform().setLocalScale({x, y, s.z});
  }
}

void Character::Move_Player() {
  // This method runs again for every path point; the flag makes the Walk trigger fire only once.
  if (!Move) {
    Move = true;
    trigger("Walk");
  }
  if (fp::SceneObject* ind = Indicator.get()) ind->setActive(false);
  isCharacter_Move = true;
  if (isLevel_Fail) {
    moveTween_.kill();
    return;
  }
  if (auto* circle = object().getComponent<fp::CircleCollider2D>()) circle->setEnabled(true);
  fp::Rigidbody2D* rb = body();
  if (!rb) return;

  if (count < int(points.size())) {
    const fp::Vec2 target = points[size_t(count)];
    // Walking speed is three units per second, so points 1.5 apart take 0.5 s. The first point has
    // no predecessor and gets a fixed 0.1 s.
    const float duration = count == 0 ? 0.1f : fp::Vec2::distance(points[size_t(count - 1)], target) / 3.0f;
    const int at = count;
    moveTween_ = fp::Tweens::moveBody(*rb, target, duration)
                     .setEase(fp::Ease::Linear)
                     .setSnapping(false)
                     .setOwner(*this)
                     .onPlay([this, at] {  // two words: held inside the callback, not on the heap
                       if (at >= 1 && size_t(at) < points.size())
                         SetDirection(points[size_t(at - 1)].x, points[size_t(at)].x);
                     })
                     .onComplete([this] {
                       count++;
                       // After a failing contact the walker must not set off for its next point.
                       if (!canCollide) Move_Player();
                     });
    return;
  }
  fp::log::debug("MakeDecision");
  moveTween_ = fp::Tweens::moveBody(*rb, lastPoint, 0.1f)
                   .setEase(fp::Ease::Linear)
                   .setSnapping(false)
                   .setOwner(*this)
                   .onComplete([this] {
                     // Reset so that a later walk begins at the first point again.
                     count = 0;
                     if (!is_Player) {
                       if (fp::Rigidbody2D* b = body()) b->setBodyType(fp::Rigidbody2D::BodyType::Static);
                       return;
                     }
                     fp::log::debug("MakeDecision");
                     // A house contact reported within this delay still sets isReach before the
                     // decision reads it.
                     invoke(0.08f, [this] { MakeDecision(); });
                   });
}

void Character::onTriggerEnter(fp::Collider2D& other) {
  const std::string& tag = other.object().tag();
  if (is_Player) {
    if (isFailTag(tag) && !take_decision) {
      failedOn_ = tag;
      fail_Collide(true);
    }
    fp::log::debug(tag);
    fp::SceneObject* drawer = object().parent();
    // The house is recognised by carrying the same tag as the walker's parent, the drawer. Its
    // first child is taken as the door that Player moves to.
    if (drawer && tag == drawer->tag()) {
      fp::log::debug("Destination Reach");
      House = other.object().child(0);
      if (fp::SceneObject* door = House.get(); door && Player) {
        fp::Vec3 doorPos = door->transform().position();
        float from = lastPoint.x;
        fp::Tweens::move(*Player, doorPos, CaluculateTime(lastPoint, doorPos.xy()))
            .setEase(fp::Ease::Linear)
            .setSnapping(false)
            .setOwner(*this)
            .onPlay([this, from, toX = doorPos.x] { SetDirection(from, toX); });  // fits the callback inline
      }
      isReach = true;
    }
    return;
  }
  // Thieves stop at every failing tag, other non-player walkers at three of them. Passing false
  // stops the walker without a decision, so the level is not told from here.
  if (nameContains(object().name(), "Thief")) {
    if (isFailTag(tag)) fail_Collide(false);
  } else if ((tag == "Player" || tag == "Vehical" || tag == "Barrier") && !take_decision) {
    fail_Collide(false);
  }
}

void Character::onCollisionBegin(const fp::Collision2D& c) {
  if (is_Player || nameContains(object().name(), "Thief")) return;
  if (fp::SceneObject* o = c.object(); o && o->tag() == "Obstacles") trigger("Push");
}

void Character::onCollisionEnd(const fp::Collision2D& c) {
  if (is_Player) return;
  if (fp::SceneObject* o = c.object(); o && o->tag() == "Obstacles") trigger("Walk");
}

void Character::fail_Collide(bool isPlayer) {
  if (isPlayer) {
    isLevel_Fail = true;
    // Cleared before MakeDecision, which would otherwise show success for a walker that had
    // touched its house.
    isReach = false;
    MakeDecision();
    playEffect(Effect::WalkerFails);
  }
  canCollide = true;
  moveTween_.kill();
  trigger("Collide");
}

void Character::MakeDecision() {
  // A walker decides once: a fail between the end of its path and the delayed decision must
  // not report a second decision, which would leave the level counting past its walkers.
  if (take_decision) return;
  fp::Image* check = Check.get();
  if (isReach) {
    // sp[0] is the picture for success and sp[1] the one for failure; if it is missing, Check
    // keeps its current sprite.
    if (check && !sp.empty()) check->sprite = sp[0];
    invoke(0.3f, [this] { stopAnim(); });
  } else {
    playEffect(Effect::WalkerFails);
    if (check && sp.size() > 1) check->sprite = sp[1];
  }
  take_decision = true;
  if (check) {
    // Comes after the sprite change because the native size is that of the sprite now set.
    check->setNativeSize();
    check->object().setActive(true);
  }
  invoke(0.1f, [this] { finilize(); });
}

void Character::stopAnim() { trigger("Idle"); }

void Character::finilize() {
  fp::log::debug("Tick");
  if (Level* level = _level.get()) level->Check_Level();
}

}  // namespace game
