#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace fp {
namespace {
constexpr double kTimeEpsilon = 1e-5;  // the same slack as Tween::step: frame times are float sums

// The first time (delay included) at which a tween is over: the least t with
// t - delay + kTimeEpsilon >= playLength, the test Tween::step makes. That test only grows with t,
// so the least such double is found once (bracketed around the estimate, then halved down to two
// neighbouring doubles), and a lane's step then compares one number and ends in exactly the frame
// a step outside a lane would.
double endTime(double delay, double playLength) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (!(playLength < kNever)) return kNever;
  auto over = [&](double t) { return t - delay + kTimeEpsilon >= playLength; };
  const double estimate = playLength + delay - kTimeEpsilon;
  double step = std::max(std::abs(estimate), 1.0) * 1e-12;
  double lo = estimate - step, hi = estimate + step;
  while (over(lo)) lo -= (step *= 2);
  while (!over(hi)) hi += (step *= 2);
  for (;;) {
    const double mid = lo + (hi - lo) / 2;
    if (mid <= lo || mid >= hi) return hi;
    (over(mid) ? hi : lo) = mid;
  }
}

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
  clocks_.reserve(n);
  flags_.reserve(n);
  curves_.reserve(n);
  writes_.reserve(n);
  progress_.reserve(n);
  byCurve_.reserve(n);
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
  for (size_t i = 0; i < clocks_.size(); ++i)
    if (laneLive(i) && writes_[i].target == target) writes_[i].tween->kill(false);
}

void TweenSystem::killAll() {
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list)
      if (t->isActive()) t->state_ = Tween::State::Done;
  for (size_t i = 0; i < clocks_.size(); ++i) {
    if (!laneLive(i)) continue;
    writes_[i].tween->state_ = Tween::State::Done;
    endLane(i);
  }
}

size_t TweenSystem::activeCount() const {
  size_t n = 0;
  for (auto* list : {&active_, &pending_})
    for (Tween* t : *list) n += t->isActive() ? 1 : 0;
  for (size_t i = 0; i < clocks_.size(); ++i) n += laneLive(i) ? 1 : 0;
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

// Where on its curve a lane is now, the direction applied.
inline float TweenSystem::lanePhase(size_t lane) const {
  const float t = clocks_[lane].loopTime * clocks_[lane].invDuration;
  return (flags_[lane] & kBackwards) ? 1 - t : t;
}

[[gnu::always_inline]] inline void TweenSystem::stepClock(LaneClock& c, std::uint8_t& flags, float& progress,
                                                          const float (&dt)[2], const double (&dtWide)[2]) {
  std::uint8_t f = flags;
  if (!(f & kLive)) return;
  const int clock = (f & kUnscaled) ? 1 : 0;
  c.time += dtWide[clock];
  if (c.time >= c.endTime) {
    flags = f | kEnds;
    progress = 0;
    return;
  }
  float loop = c.loopTime + dt[clock];
  while (loop >= c.duration) {
    loop -= c.duration;
    if (f & kYoyo) f ^= kBackwards;
  }
  c.loopTime = loop;
  flags = f;
  const float t = loop * c.invDuration;
  progress = (f & kBackwards) ? 1 - t : t;
}

namespace {
// One component of a lane's value, as Tween::apply works it out.
[[gnu::always_inline]] inline float laneValue(float start, float delta, float progress, bool snapping) {
  const float v = start + delta * progress;
  return snapping ? std::round(v) : v;
}
}  // namespace

[[gnu::always_inline]] inline bool TweenSystem::writeLane(const LaneWrite& w, std::uint8_t flags, float progress) {
  // Only the components a kind sets are worked out.
  const bool snap = (flags & kSnapping) != 0;
  auto x = [&] { return laneValue(w.start.x, w.delta.x, progress, snap); };
  auto y = [&] { return laneValue(w.start.y, w.delta.y, progress, snap); };
  auto xyz = [&] { return Vec3{x(), y(), laneValue(w.start.z, w.delta.z, progress, snap)}; };
  // Only the transform kinds target an object; the others may hold a component.
  auto object = [&] { return static_cast<SceneObject*>(w.target); };
  switch (w.kind) {
    case Tween::Kind::Position:
      if (object()->parent()) object()->transform().setPosition(xyz());
      else object()->transform().setLocalPosition(xyz());  // a root's world position is its local one
      return false;
    case Tween::Kind::LocalPosition: object()->transform().setLocalPosition(xyz()); return false;
    case Tween::Kind::LocalY: {
      Transform& tr = object()->transform();
      Vec3 p = tr.localPosition();
      p.y = y();
      tr.setLocalPosition(p);
      return false;
    }
    case Tween::Kind::Scale: object()->transform().setLocalScale(xyz()); return false;
    case Tween::Kind::Float:
      if (!w.tween->setFloat_) return false;
      w.tween->setFloat_(x());
      return true;
    case Tween::Kind::Vector2:
      if (!w.tween->setVec2_) return false;
      w.tween->setVec2_({x(), y()});
      return true;
    case Tween::Kind::Sequence: break;
  }
  return false;
}

void TweenSystem::stepLanes(float scaledDt, float unscaledDt) {
  const size_t n = clocks_.size();  // no lane is added or removed until the sweep
  if (groupsStale_) groupByCurve();
  // The clocks and the curves touch nothing outside the lanes, so they run over every lane first;
  // only the writes run other code (setters, completions).
  stepClocksAndCurves(scaledDt, unscaledDt);
  const std::uint32_t edits = laneEdits_;
  bool edited = false;  // a callback changed some lane's settings: a new curve applies at once
  // Plain pointers again, taken afresh after any callback (which could have reserved room).
  const std::uint8_t* flags = flags_.data();
  const LaneWrite* writes = writes_.data();
  const float* progress = progress_.data();
  for (size_t i = 0; i < n; ++i) {
    const std::uint8_t f = flags[i];
    if (!(f & kLive)) continue;
    if (f & kEnds) {
      finishLane(i);
    } else {
      const float p = edited ? evaluate(curves_[i], lanePhase(i)) : progress[i];
      if (!writeLane(writes[i], f, p)) continue;  // a transform write runs no other code
    }
    // A completion or a setter ran: it may have destroyed targets or changed settings.
    if (!lost_.empty()) dropLostTargets();
    edited = edited || laneEdits_ != edits;
    flags = flags_.data();
    writes = writes_.data();
    progress = progress_.data();
  }
}

void TweenSystem::stepClocksAndCurves(float scaledDt, float unscaledDt) {
  // Plain pointers: nothing here can move the arrays, and the flag bytes would otherwise make
  // every store look as if it changed them.
  LaneClock* const clocks = clocks_.data();
  std::uint8_t* const flags = flags_.data();
  float* const progress = progress_.data();
  const std::uint32_t* const lanes = byCurve_.data();
  const float dt[2] = {scaledDt, unscaledDt};
  const double dtWide[2] = {scaledDt, unscaledDt};
  auto group = [&](Ease e, auto curve) {
    const size_t end = groupStart_[size_t(e) + 1];
    for (size_t k = groupStart_[size_t(e)]; k < end; ++k) {
      const size_t i = lanes[k];
      float& p = progress[i];
      stepClock(clocks[i], flags[i], p, dt, dtWide);
      // Clamped as evaluate does (a phase is never NaN), in the form that compiles to min and max.
      const float above = p > 0 ? p : 0.0f;
      p = curve(above < 1 ? above : 1.0f);
    }
  };
  group(Ease::Linear, [](float t) { return ease::linear(t); });
  group(Ease::InQuad, [](float t) { return ease::inQuad(t); });
  group(Ease::OutQuad, [](float t) { return ease::outQuad(t); });
  group(Ease::InOutQuad, [](float t) { return ease::inOutQuad(t); });
  group(Ease::InCubic, [](float t) { return ease::inCubic(t); });
  group(Ease::OutCubic, [](float t) { return ease::outCubic(t); });
  group(Ease::InOutCubic, [](float t) { return ease::inOutCubic(t); });
  group(Ease::InSine, [](float t) { return ease::inSine(t); });
  group(Ease::OutSine, [](float t) { return ease::outSine(t); });
  group(Ease::InOutSine, [](float t) { return ease::inOutSine(t); });
  group(Ease::InBack, [](float t) { return ease::inBack(t); });
  group(Ease::OutBack, [](float t) { return ease::outBack(t); });
  group(Ease::InOutBack, [](float t) { return ease::inOutBack(t); });
  group(Ease::InOutElastic, [](float t) { return ease::inOutElastic(t); });
  group(Ease::OutBounce, [](float t) { return ease::outBounce(t); });
  static_assert(EnumNames<Ease>::names.size() == 15, "a new curve needs its group above");
}

void TweenSystem::groupByCurve() {
  // A counting sort: lanes of each curve in lane order.
  constexpr size_t kCurves = EnumNames<Ease>::names.size();
  groupStart_.assign(kCurves + 1, 0);
  for (const Ease e : curves_) ++groupStart_[size_t(e) + 1];
  for (size_t g = 0; g < kCurves; ++g) groupStart_[g + 1] += groupStart_[g];
  std::array<std::uint32_t, kCurves> next{};
  std::copy_n(groupStart_.begin(), kCurves, next.begin());
  byCurve_.resize(curves_.size());
  for (size_t i = 0; i < curves_.size(); ++i) byCurve_[next[size_t(curves_[i])]++] = static_cast<std::uint32_t>(i);
  groupsStale_ = false;
}

void TweenSystem::finishLane(size_t lane) {
  // The last step goes through the tween itself, as a step outside a lane would: the end value,
  // then onComplete (which may make, kill or complete tweens; the lanes stay where they are).
  Tween& t = *writes_[lane].tween;
  flags_[lane] = static_cast<std::uint8_t>(flags_[lane] & ~kEnds);
  t.time_ = clocks_[lane].time;
  t.loopTime_ = clocks_[lane].loopTime;
  t.backwards_ = (flags_[lane] & kBackwards) != 0;
  t.apply(writes_[lane].target, evaluate(t.ease_, t.finalPhase()));
  if (t.state_ == Tween::State::Playing) t.finish(true);
}

void TweenSystem::endLane(size_t lane) {
  flags_[lane] = static_cast<std::uint8_t>(flags_[lane] & ~kLive);
  ++lanesEnded_;
  writes_[lane].tween->lane_ = -1;
}

void TweenSystem::enterLane(Tween& t) {
  LaneClock c;
  c.time = t.time_;
  c.endTime = endTime(t.delay_, t.playLength_);
  c.loopTime = t.loopTime_;
  c.duration = t.duration_;
  c.invDuration = t.invDuration_;
  LaneWrite w;
  w.target = t.hasTarget_ ? t.target_.get() : nullptr;
  w.tween = &t;
  w.start = t.start_;
  w.delta = t.end_ - t.start_;
  w.kind = t.kind_;
  std::uint8_t f = kLive;
  if (t.loopType_ == LoopType::Yoyo) f |= kYoyo;
  if (t.backwards_) f |= kBackwards;
  if (t.unscaled_) f |= kUnscaled;
  if (t.snapping_) f |= kSnapping;
  if (w.target) detail::SlotTable::get().watch(w.target->slotIndex());
  t.lane_ = int32_t(clocks_.size());
  clocks_.push_back(c);
  flags_.push_back(f);
  curves_.push_back(t.ease_);
  writes_.push_back(w);
  progress_.push_back(0);
  groupsStale_ = true;
}

void TweenSystem::leaveLane(Tween& t) { endLane(size_t(t.lane_)); }

void TweenSystem::syncLane(Tween& t) {
  const size_t i = size_t(t.lane_);
  if (curves_[i] != t.ease_) groupsStale_ = true;
  curves_[i] = t.ease_;
  std::uint8_t f = flags_[i] & ~(kUnscaled | kSnapping);
  if (t.unscaled_) f |= kUnscaled;
  if (t.snapping_) f |= kSnapping;
  flags_[i] = f;
  ++laneEdits_;
}

void TweenSystem::targetReleased(Live* dying) {
  for (TweenSystem* s : systems())
    if (!s->clocks_.empty()) s->lost_.push_back(dying);
}

void TweenSystem::dropLostTargets() {
  if (lost_.empty()) return;
  const bool sorted = lost_.size() > 8;
  if (sorted) std::sort(lost_.begin(), lost_.end());
  for (size_t i = 0; i < clocks_.size(); ++i) {
    Live* const target = writes_[i].target;
    if (!laneLive(i) || !target) continue;
    const bool lost = sorted ? std::binary_search(lost_.begin(), lost_.end(), target)
                             : std::find(lost_.begin(), lost_.end(), target) != lost_.end();
    if (!lost) continue;
    writes_[i].tween->state_ = Tween::State::Done;  // quietly: the thing it drove is gone
    endLane(i);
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
    for (size_t i = 0; i < clocks_.size(); ++i) {
      if (!laneLive(i)) {
        release(writes_[i].tween);
        continue;
      }
      if (kept != i) {
        clocks_[kept] = clocks_[i];
        flags_[kept] = flags_[i];
        curves_[kept] = curves_[i];
        writes_[kept] = writes_[i];
        writes_[kept].tween->lane_ = int32_t(kept);
      }
      ++kept;
    }
    clocks_.resize(kept);
    flags_.resize(kept);
    curves_.resize(kept);
    writes_.resize(kept);
    progress_.resize(kept);
    lanesEnded_ = 0;
    groupsStale_ = true;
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
