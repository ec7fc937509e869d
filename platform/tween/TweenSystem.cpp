#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fp {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // the same slack as Tween::step: frame times are float sums

// Every tween system of the process, for the handle table's word that a watched target died.
// Never freed: targets may die during the process's own teardown.
std::vector<TweenSystem*>& systems() {
  static auto* all = new std::vector<TweenSystem*>();
  return *all;
}
}  // namespace

TweenSystem::TweenSystem() {
  reserve(64);
  systems().push_back(this);
  detail::SlotTable::get().addReleaseWatcher(&TweenSystem::targetReleased);
}

TweenSystem::~TweenSystem() { std::erase(systems(), this); }

TweenSystem& TweenSystem::instance() {
  Engine& e = Engine::current();
  if (auto* s = e.system<TweenSystem>()) return *s;
  return *e.addSystem(std::make_unique<TweenSystem>());
}

void TweenSystem::reserve(size_t n) {
  active_.reserve(n);
  pending_.reserve(n);
  keep_.reserve(n);
  free_.reserve(n);
  lanes_.reserve(n);
}

Tween& TweenSystem::create() {
  Tween* t = nullptr;
  if (!free_.empty()) {
    t = free_.back();
    free_.pop_back();
  } else {
    pool_.push_back(std::unique_ptr<Tween>(new Tween()));
    t = pool_.back().get();
    if (free_.capacity() < pool_.size()) free_.reserve(pool_.size() * 2);
  }
  t->state_ = Tween::State::Waiting;
  t->system_ = this;
  t->createdFrame_ = Engine::hasCurrent() ? Engine::current().currentFrame() : 0;
  pending_.push_back(t);
  return *t;
}

void TweenSystem::killTarget(const Live* target) {
  if (!target) return;
  dropLostTargets();  // a dead target's address may have been reused by this one
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list)
      if (t->isActive() && t->hasTarget_ && t->target_.get() == target) t->kill(false);
  for (Lane& l : lanes_)
    if (l.live && l.target == target) l.tween->kill(false);
}

void TweenSystem::killAll() {
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list)
      if (t->isActive()) t->state_ = Tween::State::Done;
  for (Lane& l : lanes_) {
    if (!l.live) continue;
    l.live = false;
    ++lanesEnded_;
    l.tween->state_ = Tween::State::Done;
    l.tween->lane_ = -1;
  }
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list) n += t->isActive() ? 1 : 0;
  for (const Lane& l : lanes_) n += l.live ? 1 : 0;
  return n;
}

void TweenSystem::afterUpdate(Engine& engine) {
  const Time& time = engine.time();
  step(time.frameCount, time.deltaTime, time.unscaledDeltaTime);
}

void TweenSystem::admitPending(long frame) {
  // Tweens made in this frame start counting in the next one.
  keep_.clear();
  for (Tween* t : pending_) {
    if (t->createdFrame_ < frame || !t->isActive()) active_.push_back(t);
    else keep_.push_back(t);
  }
  pending_.swap(keep_);
}

void TweenSystem::step(long frame, float scaledDt, float unscaledDt) {
  admitPending(frame);
  dropLostTargets();
  stepLanes(scaledDt, unscaledDt);
  const size_t n = active_.size();  // tweens made by callbacks wait in pending_
  for (size_t i = 0; i < n; ++i) {
    Tween* t = active_[i];
    if (!t->isActive() || t->parent_) continue;  // sequence members are driven by their sequence
    double leftover = 0;
    t->step(t->unscaled_ ? unscaledDt : scaledDt, leftover);
  }
  sweep();
}

void TweenSystem::stepLanes(float scaledDt, float unscaledDt) {
  const size_t n = lanes_.size();  // no lane is added or removed until the sweep
  for (size_t i = 0; i < n; ++i) {
    if (!lost_.empty()) dropLostTargets();  // a callback destroyed something during the pass
    Lane& l = lanes_[i];
    if (!l.live) continue;
    const float dt = l.unscaled ? unscaledDt : scaledDt;
    l.time += dt;
    if (l.time - l.delay + kTimeEpsilon >= l.playLength) {
      finishLane(l);
      continue;
    }
    l.loopTime += dt;
    while (l.loopTime >= l.duration) {  // duration > 0: a zero duration ends on its first step
      l.loopTime -= l.duration;
      l.backwards = l.yoyo && !l.backwards;
    }
    const float t = l.loopTime * l.invDuration;
    Vec3 v = l.start + l.delta * evaluate(l.ease, l.backwards ? 1 - t : t);
    if (l.snapping) v = {std::round(v.x), std::round(v.y), std::round(v.z)};
    switch (l.kind) {
      case Tween::Kind::Position: {
        auto* o = static_cast<SceneObject*>(l.target);
        if (o->parent()) o->transform().setPosition(v);
        else o->transform().setLocalPosition(v);  // a root's world position is its local one
        break;
      }
      case Tween::Kind::LocalPosition: static_cast<SceneObject*>(l.target)->transform().setLocalPosition(v); break;
      case Tween::Kind::LocalY: {
        Transform& tr = static_cast<SceneObject*>(l.target)->transform();
        Vec3 p = tr.localPosition();
        p.y = v.y;
        tr.setLocalPosition(p);
        break;
      }
      case Tween::Kind::Scale: static_cast<SceneObject*>(l.target)->transform().setLocalScale(v); break;
      case Tween::Kind::Float:
        if (l.tween->setFloat_) l.tween->setFloat_(v.x);
        break;
      case Tween::Kind::Vector2:
        if (l.tween->setVec2_) l.tween->setVec2_(v.xy());
        break;
      case Tween::Kind::Sequence: break;
    }
  }
}

void TweenSystem::finishLane(Lane& lane) {
  // The last step goes through the tween itself, as a step outside a lane would: the end value,
  // then onComplete (which may make, kill or complete tweens; the lanes stay where they are).
  Tween& t = *lane.tween;
  t.time_ = lane.time;
  t.loopTime_ = lane.loopTime;
  t.backwards_ = lane.backwards;
  t.apply(lane.target, evaluate(t.ease_, t.finalPhase()));
  if (t.state_ == Tween::State::Playing) t.finish(true);
}

void TweenSystem::enterLane(Tween& t) {
  Lane l;
  l.target = t.hasTarget_ ? t.target_.get() : nullptr;
  l.tween = &t;
  l.start = t.start_;
  l.delta = t.end_ - t.start_;
  l.time = t.time_;
  l.playLength = t.playLength_;
  l.delay = t.delay_;
  l.loopTime = t.loopTime_;
  l.duration = t.duration_;
  l.invDuration = t.invDuration_;
  l.kind = t.kind_;
  l.ease = t.ease_;
  l.yoyo = t.loopType_ == LoopType::Yoyo;
  l.backwards = t.backwards_;
  l.unscaled = t.unscaled_;
  l.snapping = t.snapping_;
  if (l.target) detail::SlotTable::get().watch(l.target->slotIndex());
  t.lane_ = int32_t(lanes_.size());
  lanes_.push_back(l);
}

void TweenSystem::leaveLane(Tween& t) {
  lanes_[size_t(t.lane_)].live = false;
  ++lanesEnded_;
  t.lane_ = -1;
}

void TweenSystem::syncLane(Tween& t) {
  Lane& l = lanes_[size_t(t.lane_)];
  l.ease = t.ease_;
  l.unscaled = t.unscaled_;
  l.snapping = t.snapping_;
}

void TweenSystem::targetReleased(Live* dying) {
  for (TweenSystem* s : systems())
    if (!s->lanes_.empty()) s->lost_.push_back(dying);
}

void TweenSystem::dropLostTargets() {
  if (lost_.empty()) return;
  const bool sorted = lost_.size() > 8;
  if (sorted) std::sort(lost_.begin(), lost_.end());
  for (Lane& l : lanes_) {
    if (!l.live || !l.target) continue;
    const bool lost = sorted ? std::binary_search(lost_.begin(), lost_.end(), l.target)
                             : std::find(lost_.begin(), lost_.end(), l.target) != lost_.end();
    if (!lost) continue;
    l.live = false;  // quietly: the thing it drove is gone
    ++lanesEnded_;
    l.tween->state_ = Tween::State::Done;
    l.tween->lane_ = -1;
  }
  lost_.clear();
}

void TweenSystem::sweep() {
  auto release = [this](Tween* t) {
    ++t->serial_;  // empties every TweenRef to it before the slot is reused
    t->reset();
    free_.push_back(t);
  };
  if (lanesEnded_ > 0) {
    size_t kept = 0;
    for (size_t i = 0; i < lanes_.size(); ++i) {
      if (!lanes_[i].live) {
        release(lanes_[i].tween);
        continue;
      }
      if (kept != i) {
        lanes_[kept] = lanes_[i];
        lanes_[kept].tween->lane_ = int32_t(kept);
      }
      ++kept;
    }
    lanes_.resize(kept);
    lanesEnded_ = 0;
  }
  keep_.clear();
  for (Tween* t : active_) {
    // Members finish before (or with) their sequence, so no member outlives the sequence's slot.
    if (!t->isActive() || t->targetLost()) {
      release(t);
      continue;
    }
    if (t->state_ == Tween::State::Playing && t->kind_ != Tween::Kind::Sequence && !t->parent_) enterLane(*t);
    else keep_.push_back(t);
  }
  active_.swap(keep_);
}

}  // namespace fp
