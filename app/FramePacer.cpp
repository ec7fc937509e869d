#include "app/FramePacer.h"

#include <algorithm>
#include <thread>

namespace app {
namespace {

class SteadyClock final : public PacingClock {
 public:
  Time now() override { return std::chrono::steady_clock::now().time_since_epoch(); }
  void sleepUntil(Time when) override {
    // An absolute deadline on the steady clock: the kernel's timer wakes it within tens of µs.
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::duration_cast<std::chrono::steady_clock::duration>(when)));
  }
};

}  // namespace

PacingClock& PacingClock::steady() {
  static SteadyClock clock;
  return clock;
}

FramePacer::FramePacer(int framesPerSecond, PacingClock& clock)
    : clock_(clock),
      rate_(framesPerSecond >= 24 && framesPerSecond <= 480 ? framesPerSecond : kDefaultRate),
      period_(std::chrono::nanoseconds(1'000'000'000LL / rate_)) {}

float FramePacer::nextFrame(bool presentWaited) {
  if (!started_) {
    started_ = true;
    lastStart_ = clock_.now();
    nextStart_ = lastStart_ + period_;
    return std::chrono::duration<float>(period_).count();
  }
  if (!presentWaited && clock_.now() < nextStart_) clock_.sleepUntil(nextStart_);
  const PacingClock::Time start = clock_.now();
  const float dt = std::chrono::duration<float>(start - lastStart_).count();
  lastStart_ = start;
  // On time, frames keep to their grid (a sleep that wakes late does not shift the next one);
  // a frame late by a whole period or more starts a new grid from now.
  nextStart_ += period_;
  if (nextStart_ <= start) nextStart_ = start + period_;
  return std::min(dt, kMaxFrameTime);
}

}  // namespace app
