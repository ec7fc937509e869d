#pragma once
// Paces the window loop: each frame starts one frame period after the last, by a sleep to that
// moment unless the last present already waited for the display. A frame that ran late starts the
// next at once, with no burst of frames to catch up. The clock is passed in, so tests drive it.
#include <chrono>

namespace app {

/// Where the pacer reads the time and sleeps: the steady clock, or a test's own.
class PacingClock {
 public:
  using Time = std::chrono::nanoseconds;  ///< Since the clock's own epoch.
  virtual ~PacingClock() = default;
  [[nodiscard]] virtual Time now() = 0;    ///< The time now.
  virtual void sleepUntil(Time when) = 0;  ///< Returns at when (or at once if that has passed).
  /// The steady clock and a real sleep.
  [[nodiscard]] static PacingClock& steady();
};

class FramePacer {
 public:
  /// The frame rate used when the display does not give one.
  static constexpr int kDefaultRate = 60;
  /// The longest frame time handed to the game: a stall (a dragged window, a debugger) does not
  /// jump the game ahead.
  static constexpr float kMaxFrameTime = 0.1f;

  /// Paces at framesPerSecond (the display's refresh rate; 0 or out of 24..480: kDefaultRate).
  FramePacer(int framesPerSecond, PacingClock& clock);

  /// Waits for the next frame's time and returns its frame time in seconds: the time since the
  /// last frame began (clamped to kMaxFrameTime), or one period for the first frame. With
  /// presentWaited (the last frame's present waited for the display's blank) it does not sleep.
  float nextFrame(bool presentWaited = false);

  [[nodiscard]] int framesPerSecond() const { return rate_; }         ///< The paced rate.
  [[nodiscard]] PacingClock::Time period() const { return period_; }  ///< One frame's time.

 private:
  PacingClock& clock_;
  int rate_;
  PacingClock::Time period_;
  PacingClock::Time lastStart_{}, nextStart_{};
  bool started_ = false;
};

}  // namespace app
