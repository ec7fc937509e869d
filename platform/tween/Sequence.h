#pragma once
// A sequence plays its tweens one after another: each starts (reads its start value, runs its
// onPlay) in the frame the previous one ends, with the time left over from that frame.
//
//   fp::Tweens::sequence().append(fp::Tweens::scale(o, {1.2f, 1.2f}, 0.1f))
//                         .append(fp::Tweens::scale(o, {1, 1}, 0.1f))
//                         .onComplete([] {...});
//
// A member that is killed (or whose target dies) is skipped; the rest play on. A Sequence is a
// small value that refers to the running sequence; copies refer to the same one.
#include <functional>

#include "platform/tween/Tween.h"

namespace fp {

class Sequence {
 public:
  explicit Sequence(Tween& t) : ref_(t) {}

  /// Adds a tween to play after those appended before; it must not have started on its own yet.
  Sequence& append(Tween& t);
  /// Adds a pause of `seconds`.
  Sequence& appendInterval(float seconds);
  /// Waits this long before the first member plays.
  Sequence& setDelay(float seconds);
  /// Runs when the first member is about to play.
  Sequence& onPlay(std::function<void()> fn);
  /// Runs in the frame the last member completes.
  Sequence& onComplete(std::function<void()> fn);
  /// Drops the sequence's callbacks once `owner` is destroyed (see Tween::setOwner).
  Sequence& setOwner(const Component& owner);
  /// Drives the members on real time.
  Sequence& setUpdateUnscaled(bool unscaled);
  /// Stops the sequence and its remaining members; with `complete` each completes in order first.
  void kill(bool complete = false);
  /// True until the sequence completes or is killed.
  [[nodiscard]] bool isActive() const { return ref_.isActive(); }
  /// A weak reference to the sequence's own tween.
  [[nodiscard]] TweenRef ref() const { return ref_; }

 private:
  TweenRef ref_;
};

}  // namespace fp
