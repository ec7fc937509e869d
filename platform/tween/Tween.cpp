/*
 * Runs a tween through its life: Waiting during the delay, Playing, then Done. step adds frame
 * time, calls play once the delay is over, then writes eased values to the target or, for a
 * sequence, passes the time on to its members. User callbacks and setters run in the middle of
 * this and may kill the tween, so the state is checked again after them. kill ends it early from
 * either active state, and reset clears it for another use.
 */
#include "platform/tween/Tween.h"
#include "platform/tween/TweenDef.h"

#include <cmath>
#include <limits>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace fp {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // frame times are float sums; absorb their rounding
}  // namespace

// ---- TweenRef -----------------------------------------------------------------------------

TweenRef::TweenRef(Tween& t) : tween_(&t), serial_(t.serial_) {}

// The serial must match the one taken when the reference was made, so a reference to an earlier
// use of the same Tween object reads as null.
Tween* TweenRef::get() const {
  return tween_ && tween_->serial_ == serial_ && tween_->isActive() ? tween_ : nullptr;
}

void TweenRef::kill(bool complete) {
  if (Tween* t = get()) t->kill(complete);
}

// ---- settings -----------------------------------------------------------------------------

Tween& Tween::setEase(Ease e) { ease_ = e; syncLane(); return *this; }
Tween& Tween::setDelay(float seconds) { delay_ = seconds < 0 ? 0 : seconds; return *this; }
Tween& Tween::setLoops(int count, LoopType type) {
  // Leaves only -1 (forever) or a count of at least 1, which play and finalPhase rely on: -3
  // becomes -1, and 0 becomes 1.
  loops_ = count < 0 ? -1 : (count == 0 ? 1 : count);
  loopType_ = type;
  return *this;
}
Tween& Tween::onPlay(std::function<void()> fn) { onPlay_ = std::move(fn); return *this; }
Tween& Tween::onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }
Tween& Tween::setOwner(const Component& owner) {
  owner_ = Handle<Live>(static_cast<const Live*>(&owner));
  // A separate flag, because an empty handle alone cannot tell "never had an owner" from "owner
  // destroyed".
  hasOwner_ = true;
  return *this;
}
Tween& Tween::setUpdateUnscaled(bool unscaled) { unscaled_ = unscaled; syncLane(); return *this; }
Tween& Tween::setSnapping(bool snap) { snapping_ = snap; syncLane(); return *this; }

void Tween::syncLane() {
  if (lane_ >= 0) system_->syncLane(*this);
}

double Tween::elapsed() const { return lane_ >= 0 ? system_->laneTime(*this) : time_; }

void Tween::markDone() {
  state_ = State::Done;
  if (lane_ >= 0) system_->leaveLane(*this);
}

// Leaves serial_ as it is, since TweenRef compares against it. Clearing the std::functions also
// releases whatever they captured.
void Tween::reset() {
  const TweenDef defaults;  // the one home of a tween's default settings
  kind_ = Kind::Float;
  state_ = State::Free;
  ease_ = defaults.ease;
  loopType_ = defaults.loopType;
  unscaled_ = defaults.updateUnscaled;
  snapping_ = defaults.snapping;
  hasTarget_ = hasOwner_ = false;
  loops_ = defaults.loops;
  delay_ = defaults.delay;
  duration_ = 0;
  time_ = 0;
  loopTime_ = invDuration_ = 0;
  backwards_ = false;
  playLength_ = 0;
  target_.reset();
  owner_.reset();
  start_ = end_ = {};
  getFloat_ = nullptr;
  setFloat_ = nullptr;
  getVec2_ = nullptr;
  setVec2_ = nullptr;
  onPlay_ = onComplete_ = nullptr;
  lane_ = -1;
  parent_ = nullptr;
  members_.clear();  // keeps its capacity for the next sequence
  current_ = 0;
}

// ---- values -------------------------------------------------------------------------------

SceneObject* Tween::transformTarget(Live* target) const {
  // Only the transform kinds target an object; the others may hold a component.
  bool onObject = kind_ == Kind::Position || kind_ == Kind::LocalPosition || kind_ == Kind::LocalY ||
                  kind_ == Kind::Scale;
  // The downcast is valid only because these kinds are given a SceneObject; casting a component
  // this way would be undefined behaviour.
  return onObject ? static_cast<SceneObject*>(target) : nullptr;
}

void Tween::readStart() {
  if (targetLost()) return;
  auto* o = transformTarget(target_.get());
  switch (kind_) {
    case Kind::Position: start_ = o->transform().position(); break;
    case Kind::LocalPosition: start_ = o->transform().localPosition(); break;
    case Kind::LocalY: start_ = {0, o->transform().localPosition().y, 0}; break;
    case Kind::Scale: start_ = o->transform().localScale(); break;
    case Kind::Float: if (getFloat_) start_ = {getFloat_(), 0, 0}; break;
    case Kind::Vector2: if (getVec2_) start_ = Vec3(getVec2_()); break;
    case Kind::Sequence: break;
  }
}

void Tween::apply(float progress) {
  if (targetLost()) return;
  apply(target_.get(), progress);
}

// Progress may lie outside 0..1, as Back and Elastic overshoot, so the value can pass start_ or
// end_. With snapping, going from 0 to 3 at progress 0.6 gives 1.8, set as 2.
void Tween::apply(Live* target, float progress) {
  if (kind_ == Kind::Sequence) return;
  Vec3 v = start_ + (end_ - start_) * progress;
  if (snapping_) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
  auto* o = transformTarget(target);
  switch (kind_) {
    case Kind::Position: o->transform().setPosition(v); break;
    case Kind::LocalPosition: o->transform().setLocalPosition(v); break;
    case Kind::LocalY: {
      // Reads the position afresh at each step, so x and z stay free for other code or tweens to
      // move.
      Vec3 p = o->transform().localPosition();
      p.y = v.y;
      o->transform().setLocalPosition(p);
      break;
    }
    case Kind::Scale: o->transform().setLocalScale(v); break;
    case Kind::Float: if (setFloat_) setFloat_(v.x); break;
    case Kind::Vector2: if (setVec2_) setVec2_(v.xy()); break;
    case Kind::Sequence: break;
  }
}

// For example, 2 yoyo loops give 0 and 3 give 1.
float Tween::finalPhase() const {
  // A yoyo that plays an even number of times ends where it began.
  return loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0 ? 0.0f : 1.0f;
}

// ---- running ------------------------------------------------------------------------------

void Tween::play() {
  state_ = State::Playing;
  loopTime_ = 0;
  backwards_ = false;
  invDuration_ = duration_ > 0 ? 1 / duration_ : 0;
  // 0.5 s with 3 loops gives 1.5 s. Infinity keeps an endless tween from ever reaching its end,
  // while a zero duration ends at once even when set to loop forever.
  playLength_ = duration_ <= 0 ? 0.0 : loops_ < 0 ? std::numeric_limits<double>::infinity() : double(duration_) * loops_;
  // Read before onPlay runs, so a change that callback makes to the target does not alter the
  // start value.
  readStart();
  runPlay();
}

void Tween::finish(bool runComplete) {
  // Done before the callback, so a kill from inside onComplete finds the tween inactive and
  // returns.
  markDone();
  if (runComplete) this->runComplete();
}

bool Tween::step(double dt, double& leftover) {
  leftover = 0;
  if (!isActive()) return true;
  Live* const target = hasTarget_ ? target_.get() : nullptr;  // resolved once per step
  if (hasTarget_ && !target) {
    state_ = State::Done;  // quietly: the thing it drove is gone
    return true;
  }
  time_ += dt;
  float advance = static_cast<float>(dt);
  if (state_ == State::Waiting) {
    if (time_ + kTimeEpsilon < delay_) return false;
    play();
    if (state_ != State::Playing) return true;  // killed in its own onPlay
    // With a delay of 0.1 and frames of 0.06, the second frame brings time_ to 0.12 and only 0.02
    // plays.
    advance = static_cast<float>(time_ - delay_);  // only the time past the delay plays
  }
  if (kind_ == Kind::Sequence) return stepSequence(dt, leftover);
  const double played = time_ - delay_;
  if (played + kTimeEpsilon >= playLength_) {
    if (!targetLost()) apply(target_.get(), evaluate(ease_, finalPhase()));
    // The tolerance can end the tween a hair early, which would make this negative without the
    // clamp.
    leftover = played - playLength_ > 0 ? played - playLength_ : 0;
    // A setter called by apply may have killed the tween with complete, which already ran
    // onComplete; the check keeps it from running twice.
    if (state_ == State::Playing) finish(true);
    return true;
  }
  loopTime_ += advance;
  // A long frame may cross several loops. With duration 0.5, 0.45 + 0.1 wraps to 0.05; a yoyo then
  // turns round and eases 1 - 0.1 = 0.9, retracing the same curve.
  while (loopTime_ >= duration_) {  // duration_ > 0 here: a zero duration ended above
    loopTime_ -= duration_;
    backwards_ = loopType_ == LoopType::Yoyo && !backwards_;
  }
  const float t = loopTime_ * invDuration_;
  apply(target, evaluate(ease_, backwards_ ? 1 - t : t));
  return state_ != State::Playing;
}

bool Tween::stepSequence(double dt, double& leftover) {
  // The first pass after play hands the members the time past the delay, later passes dt.
  double remaining = time_ - delay_ < dt ? time_ - delay_ : dt;
  // One frame can finish several members: with dt 0.15, a 0.1 s member ends and the next starts
  // with the remaining 0.05. An empty sequence completes on its first pass.
  while (current_ < members_.size()) {
    Tween* m = members_[current_].get();
    if (!m) {
      ++current_;  // killed or lost its target: skip it
      continue;
    }
    double left = 0;
    if (!m->step(remaining, left)) return state_ != State::Playing;
    if (state_ != State::Playing) return true;  // a member's callback killed the sequence
    ++current_;
    remaining = left;
  }
  // Lets a sequence that contains this one carry on within the same frame.
  leftover = remaining;
  finish(true);
  return true;
}

void Tween::kill(bool complete) {
  if (!isActive()) return;
  if (kind_ == Kind::Sequence) {
    markDone();  // first, so members' callbacks cannot re-enter this sequence
    // Members before current_ are already over. Going in order lets each later member read its
    // start from where the earlier ones ended.
    for (size_t i = current_; i < members_.size(); ++i)
      if (Tween* m = members_[i].get()) m->kill(complete);
    if (complete) runComplete();
    return;
  }
  if (complete) {
    // A waiting tween has not read its start yet, and the end value is computed from it; an even
    // yoyo even ends on it. onPlay is not run on this path.
    if (state_ == State::Waiting) readStart();
    markDone();
    apply(evaluate(ease_, finalPhase()));
    runComplete();
    return;
  }
  markDone();
}

}  // namespace fp
