#pragma once
// One tween: drives a value of a target from its value at play time to an end value over a
// duration. Tweens live in TweenSystem's pool; make them through Tweens (Tweens.h) and
// configure them in the same call chain:
//
//   fp::Tweens::move(obj, {2, 0}, 0.5f).setEase(fp::Ease::OutBack).setDelay(0.1f).onComplete([] {...});
//
// Timing: a tween made during frame f (or between frames f and f+1) counts time from frame f+1;
// it plays (reads its start value, runs onPlay) once its delay is over, and on the first frame
// where its played time reaches duration x loops it is set exactly to its end value and
// onComplete runs. A tween whose target is destroyed stops quietly.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace fp {

class Component;
class SceneObject;
class Tween;
class TweenSystem;
struct TweenDef;

/// How a looping tween begins each new loop: jump back to the start, or play backwards.
enum class LoopType { Restart, Yoyo };

template <>
struct EnumNames<LoopType> {
  static constexpr std::array<const char*, 2> names{"Restart", "Yoyo"};
};

/// A weak reference to a tween; empty once the tween has finished or been killed.
class TweenRef {
 public:
  TweenRef() = default;
  TweenRef(Tween& t);  // NOLINT: implicit, like a handle
  /// The tween while it runs, else null.
  [[nodiscard]] Tween* get() const;
  /// True while the tween is waiting for its delay or playing.
  [[nodiscard]] bool isActive() const { return get() != nullptr; }
  /// Kills the tween if it still runs; with `complete` it first jumps to the end and completes.
  void kill(bool complete = false);
  void reset() { tween_ = nullptr; }

 private:
  Tween* tween_ = nullptr;
  uint32_t serial_ = 0;
};

class Tween {
 public:
  /// What a tween drives.
  enum class Kind : uint8_t { Position, LocalPosition, LocalY, Scale, Float, Vector2, Sequence };

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  /// Sets everything a TweenDef holds (ease, delay, loops, unscaled, snapping) at once.
  Tween& set(const TweenDef& def);
  /// Sets the easing curve (default OutQuad).
  Tween& setEase(Ease e);
  /// Waits this many seconds before playing; the start value is read after the wait.
  Tween& setDelay(float seconds);
  /// Plays `count` times in all (-1: forever); Yoyo plays every second loop backwards.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);
  /// Runs when the tween starts playing (after its delay), before its first step.
  Tween& onPlay(std::function<void()> fn);
  /// Runs once, in the frame the tween reaches its end (or when killed with complete = true).
  Tween& onComplete(std::function<void()> fn);
  /// The component whose callbacks these are: once it is destroyed they are dropped, as its
  /// delayed calls are (the tween still drives its target). Set it whenever a callback captures `this`.
  Tween& setOwner(const Component& owner);
  /// Runs on real time (unscaled) so it keeps going while the time scale is 0.
  Tween& setUpdateUnscaled(bool unscaled);
  /// Rounds every value it sets to whole units.
  Tween& setSnapping(bool snap);

  /// Stops now. With `complete` it is set to its end value and onComplete runs; otherwise no callback.
  void kill(bool complete = false);

  /// What this tween drives.
  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] bool isActive() const { return state_ == State::Waiting || state_ == State::Playing; }
  [[nodiscard]] bool isPlaying() const { return state_ == State::Playing; }
  [[nodiscard]] float duration() const { return duration_; }
  [[nodiscard]] float delay() const { return delay_; }
  [[nodiscard]] Ease ease() const { return ease_; }
  [[nodiscard]] int loops() const { return loops_; }
  /// Seconds counted so far, delay included.
  [[nodiscard]] double elapsed() const;
  /// The object or component this tween drives (null once it is gone).
  [[nodiscard]] Live* target() const { return target_.get(); }
  /// Appended to a sequence, which then drives it.
  [[nodiscard]] bool inSequence() const { return parent_ != nullptr; }

 private:
  friend class TweenSystem;
  friend class TweenRef;
  friend class Sequence;
  friend struct TweenFactory;

  enum class State : uint8_t { Free, Waiting, Playing, Done };

  Tween() = default;
  void reset();
  /// Advances by dt; true once finished (completed or killed), with `leftover` the time past the end.
  bool step(double dt, double& leftover);
  bool stepSequence(double dt, double& leftover);
  void play();
  void readStart();
  [[nodiscard]] SceneObject* transformTarget(Live* target) const;
  void apply(float progress);
  void apply(Live* target, float progress);  // target: the live target, resolved by the caller
  void finish(bool runComplete);
  /// Ends it (Done) and takes it out of the system's lane if it has one.
  void markDone();
  /// Copies the settings a lane holds after a setter changed them on a playing tween.
  void syncLane();
  [[nodiscard]] bool targetLost() const { return hasTarget_ && !target_.get(); }
  [[nodiscard]] bool ownerLost() const { return hasOwner_ && !owner_.get(); }
  void runPlay() { if (onPlay_ && !ownerLost()) onPlay_(); }
  void runComplete() { if (onComplete_ && !ownerLost()) onComplete_(); }
  [[nodiscard]] float finalPhase() const;

  Kind kind_ = Kind::Float;
  State state_ = State::Free;
  Ease ease_ = kDefaultEase;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool snapping_ = false;
  bool hasTarget_ = false;
  bool hasOwner_ = false;
  int loops_ = 1;
  float duration_ = 0;
  float delay_ = 0;
  double time_ = 0;
  // While playing: the time into the current loop, its direction, and the whole play's length,
  // so a step is a float add and multiply rather than a divide and a floor.
  float loopTime_ = 0;
  float invDuration_ = 0;
  bool backwards_ = false;
  double playLength_ = 0;
  long createdFrame_ = 0;
  uint32_t serial_ = 1;
  // While it plays in one of the system's lanes, that lane holds its hot state (time, loop).
  TweenSystem* system_ = nullptr;
  int32_t lane_ = -1;
  Handle<Live> target_;
  Handle<Live> owner_;
  Vec3 start_{}, end_{};
  std::function<float()> getFloat_;
  std::function<void(float)> setFloat_;
  std::function<Vec2()> getVec2_;
  std::function<void(Vec2)> setVec2_;
  std::function<void()> onPlay_, onComplete_;
  Tween* parent_ = nullptr;           // the sequence driving this tween
  std::vector<TweenRef> members_;     // a sequence's tweens, in order
  size_t current_ = 0;
};

}  // namespace fp
