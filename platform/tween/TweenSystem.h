#pragma once
// Runs every tween once a frame in the engine's afterUpdate hook: scaled tweens on
// Time::deltaTime, unscaled on Time::unscaledDeltaTime. Tweens are pooled: after warm-up a
// frame allocates nothing. Callbacks may make, kill and complete tweens freely: new tweens wait
// in a pending list until the next frame, killed ones are only marked and swept after the pass.
//
// Layout: a playing tween that is not a sequence or a sequence's member steps in a lane. The
// lanes are plain parallel arrays (clocks, flags, curves, what is written where), and a pass is
// two tight loops: every clock steps and its curve is evaluated, lanes grouped by curve (one loop
// per curve, no dispatch per tween), then the values are written to the targets in lane order.
// The target is not resolved through its handle each step: the handle table tells the system when
// a watched target dies, and the lanes of dead targets are dropped before the next write reads
// them. Lanes write first, in the order they began playing, then the waiting tweens and sequences
// step in the order made. Every lane's clock has stepped before the first write, so a callback
// during the writes (a completion, a setter) sees later lanes' elapsed time already counted; a
// curve or snapping it changes applies to that lane's value in this frame, unscaled from the next.
#include <cstddef>
#include <cstdint>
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
  [[nodiscard]] size_t laneCount() const { return clocks_.size(); }

  void afterUpdate(Engine& engine) override;
  /// One pass over the tweens with the given frame times (afterUpdate calls this).
  void step(long frame, float scaledDt, float unscaledDt);

 private:
  friend class Tween;

  // A lane's clock: what a step reads and advances.
  struct LaneClock {
    double time = 0;     // seconds since it began counting, delay included (Tween::elapsed)
    double endTime = 0;  // the first time it is over (infinite when forever)
    float loopTime = 0;  // time into the current loop
    float duration = 0;  // > 0: a zero duration ends before it gets a lane
    float invDuration = 0;
  };
  // What a lane writes. `target` is the live object or component (null for tweens without one);
  // transform kinds write its transform straight away.
  struct LaneWrite {
    Live* target = nullptr;
    Tween* tween = nullptr;
    Vec3 start{}, delta{};
    Tween::Kind kind = Tween::Kind::Float;
  };
  // kEnds: this pass is its last step.
  enum LaneFlag : std::uint8_t { kLive = 1, kUnscaled = 2, kYoyo = 4, kBackwards = 8, kSnapping = 16, kEnds = 32 };

  void admitPending(long frame);
  void stepLanes(float scaledDt, float unscaledDt);
  static void stepClock(LaneClock& c, std::uint8_t& flags, float& progress, const float (&dt)[2],
                        const double (&dtWide)[2]);
  void stepClocksAndCurves(float scaledDt, float unscaledDt);
  void groupByCurve();
  [[nodiscard]] float lanePhase(size_t lane) const;
  /// Sets the lane's value; true when that ran a setter (other code).
  static bool writeLane(const LaneWrite& w, std::uint8_t flags, float progress);
  void finishLane(size_t lane);
  void endLane(size_t lane);
  void enterLane(Tween& t);
  void leaveLane(Tween& t);
  void syncLane(Tween& t);
  [[nodiscard]] double laneTime(const Tween& t) const { return clocks_[size_t(t.lane_)].time; }
  [[nodiscard]] bool laneLive(size_t lane) const { return (flags_[lane] & kLive) != 0; }
  void dropLostTargets();
  void sweep();
  static void targetReleased(Live* dying);

  std::vector<std::unique_ptr<Tween>> pool_;
  std::vector<Tween*> free_;
  std::vector<Tween*> active_;
  std::vector<Tween*> pending_;
  std::vector<Tween*> keep_;  // scratch for the sweep, kept to avoid allocating
  // The lanes, one element each, in the order they began playing.
  std::vector<LaneClock> clocks_;
  std::vector<std::uint8_t> flags_;
  std::vector<Ease> curves_;
  std::vector<LaneWrite> writes_;
  std::vector<float> progress_;  // this pass: each lane's place on its curve, then the curve's value
  // Lane numbers grouped by curve, in lane order: curve e's are byCurve_[groupStart_[e] .. groupStart_[e + 1]).
  std::vector<std::uint32_t> byCurve_;
  std::vector<std::uint32_t> groupStart_;
  bool groupsStale_ = true;
  std::uint32_t laneEdits_ = 0;  // settings changed on a playing lane, counted
  std::vector<Live*> lost_;      // watched targets that died since the lanes last looked
  size_t lanesEnded_ = 0;        // lanes ended since the last sweep: only then are they compacted
};

}  // namespace fp
