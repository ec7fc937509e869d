#pragma once
// Runs every tween once a frame in the engine's afterUpdate hook: scaled tweens on
// Time::deltaTime, unscaled on Time::unscaledDeltaTime. Tweens are pooled: after warm-up a
// frame allocates nothing. Callbacks may make, kill and complete tweens freely: new tweens wait
// in a pending list until the next frame, killed ones are only marked and swept after the pass.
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

  void afterUpdate(Engine& engine) override;
  /// One pass over the tweens with the given frame times (afterUpdate calls this).
  void step(long frame, float scaledDt, float unscaledDt);

 private:
  void admitPending(long frame);
  void sweep();

  std::vector<std::unique_ptr<Tween>> pool_;
  std::vector<Tween*> free_;
  std::vector<Tween*> active_;
  std::vector<Tween*> pending_;
  std::vector<Tween*> keep_;  // scratch for the sweep, kept to avoid allocating
};

}  // namespace fp
