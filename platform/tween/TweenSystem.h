#pragma once
// Runs every tween once a frame in the engine's afterUpdate hook: scaled tweens on
// Time::deltaTime, unscaled on Time::unscaledDeltaTime. Tweens are pooled: after warm-up a
// frame allocates nothing. Callbacks may make, kill and complete tweens freely: new tweens wait
// in a pending list until the next frame, killed ones are only marked and swept after the pass.
//
// Layout: a playing tween that is not a sequence or a sequence's member steps in a lane, one
// element of a contiguous array holding everything a step touches (times, values, ease, the
// target's pointer), so the pass is a tight loop over plain data. The target is not resolved
// through its handle each step: the handle table tells the system when a watched target dies,
// and the lanes of dead targets are dropped before the next step reads them. Lanes step first,
// in the order they began playing, then the waiting tweens and sequences in the order made.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/System.h"
#include "platform/tween/Tween.h"

namespace fp {

class Engine;
class Live;

class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;

  /// The current engine's tween system; added to the engine on first use.
  [[nodiscard]] static TweenSystem& instance();

  /// A fresh tween from the pool, counting time from the frame after this one.
  Tween& create();
  /// Kills every tween driving `target` without completing them (no onComplete).
  void killTarget(const Live* target);
  /// Kills every tween; no callbacks run.
  void killAll();

  /// Tweens waiting or playing (sequence members included).
  [[nodiscard]] size_t activeCount() const;
  /// Tween objects made so far (the pool's size).
  [[nodiscard]] size_t poolSize() const { return pool_.size(); }
  /// Makes room for `n` tweens so that starting them later does not grow the lists.
  void reserve(size_t n);

  /// Tweens stepping in lanes now (playing, not sequences or their members).
  [[nodiscard]] size_t laneCount() const { return lanes_.size(); }

  void afterUpdate(Engine& engine) override;
  /// One pass over the tweens with the given frame times (afterUpdate calls this).
  void step(long frame, float scaledDt, float unscaledDt);

 private:
  friend class Tween;

  // A playing tween's hot state. `target` is the live object or component (null for tweens
  // without one); transform kinds write its transform straight away.
  struct Lane {
    Live* target = nullptr;
    Tween* tween = nullptr;
    Vec3 start{}, delta{};
    double time = 0;        // seconds since it began counting, delay included (Tween::elapsed)
    double playLength = 0;  // duration x loops, infinite when forever
    float delay = 0;
    float loopTime = 0;
    float duration = 0;
    float invDuration = 0;
    Tween::Kind kind = Tween::Kind::Float;
    Ease ease = kDefaultEase;
    bool yoyo = false;
    bool backwards = false;
    bool unscaled = false;
    bool snapping = false;
    bool live = true;
  };

  void admitPending(long frame);
  void stepLanes(float scaledDt, float unscaledDt);
  void finishLane(Lane& lane);
  void enterLane(Tween& t);
  void leaveLane(Tween& t);
  void syncLane(Tween& t);
  [[nodiscard]] double laneTime(const Tween& t) const { return lanes_[size_t(t.lane_)].time; }
  void dropLostTargets();
  void sweep();
  static void targetReleased(Live* dying);

  std::vector<std::unique_ptr<Tween>> pool_;
  std::vector<Tween*> free_;
  std::vector<Tween*> active_;
  std::vector<Tween*> pending_;
  std::vector<Tween*> keep_;  // scratch for the sweep, kept to avoid allocating
  std::vector<Lane> lanes_;
  std::vector<Live*> lost_;  // watched targets that died since the lanes last looked
  size_t lanesEnded_ = 0;    // lanes ended since the last sweep: only then are they compacted
};

}  // namespace fp
