#include "platform/tween/TweenSystem.h"

#include "platform/core/Engine.h"

namespace fp {

TweenSystem::TweenSystem() { reserve(64); }
TweenSystem::~TweenSystem() = default;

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
  t->createdFrame_ = Engine::hasCurrent() ? Engine::current().currentFrame() : 0;
  pending_.push_back(t);
  return *t;
}

void TweenSystem::killTarget(const Live* target) {
  if (!target) return;
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list)
      if (t->isActive() && t->hasTarget_ && t->target_.get() == target) t->kill(false);
}

void TweenSystem::killAll() {
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list) t->state_ = t->isActive() ? Tween::State::Done : t->state_;
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list) n += t->isActive() ? 1 : 0;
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
  const size_t n = active_.size();  // tweens made by callbacks wait in pending_
  for (size_t i = 0; i < n; ++i) {
    Tween* t = active_[i];
    if (!t->isActive() || t->parent_) continue;  // sequence members are driven by their sequence
    double leftover = 0;
    t->step(t->unscaled_ ? unscaledDt : scaledDt, leftover);
  }
  sweep();
}

void TweenSystem::sweep() {
  keep_.clear();
  for (Tween* t : active_) {
    // Members finish before (or with) their sequence, so no member outlives the sequence's slot.
    if (t->isActive()) {
      keep_.push_back(t);
      continue;
    }
    ++t->serial_;  // empties every TweenRef to it before the slot is reused
    t->reset();
    free_.push_back(t);
  }
  active_.swap(keep_);
}

}  // namespace fp
