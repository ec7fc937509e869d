#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace app {
namespace {

using namespace std::chrono_literals;
using Time = PacingClock::Time;

// A clock that moves only when told: sleeps jump to their deadline (plus oversleep) and are recorded.
class FakeClock final : public PacingClock {
 public:
  Time now() override { return t; }
  void sleepUntil(Time when) override {
    sleeps.push_back(when);
    if (when > t) t = when + oversleep;
  }
  Time t = 1000s;
  Time oversleep{};
  std::vector<Time> sleeps;
};

constexpr Time kPeriod = 16'666'666ns;  // 60 frames a second

TEST(FramePacer, OnTimeFramesSleepToAGridOnePeriodApart) {
  FakeClock clock;
  FramePacer pacer(60, clock);
  const Time start = clock.t;
  EXPECT_FLOAT_EQ(pacer.nextFrame(), 1.0f / 60);  // the first frame runs at once, one period long
  EXPECT_TRUE(clock.sleeps.empty());
  // Each frame's work takes 3 ms, and one sleep wakes 2 ms late: the later deadlines stay on the grid.
  const Time work[] = {3ms, 3ms, 3ms, 3ms};
  const Time lateWake[] = {0ms, 2ms, 0ms, 0ms};
  for (int i = 0; i < 4; ++i) {
    clock.t += work[i];
    const Time due = start + kPeriod * (i + 1);
    const Time before = clock.t;
    clock.oversleep = lateWake[i];
    pacer.nextFrame();
    ASSERT_EQ(clock.sleeps.size(), static_cast<std::size_t>(i + 1));
    EXPECT_EQ(clock.sleeps.back(), due) << "frame " << i;
    EXPECT_GT(clock.sleeps.back(), before);
  }
}

TEST(FramePacer, FrameTimesAreTheTimeBetweenFrameStarts) {
  FakeClock clock;
  FramePacer pacer(50, clock);
  pacer.nextFrame();
  clock.t += 5ms;
  EXPECT_NEAR(pacer.nextFrame(), 0.020f, 1e-6f);  // slept to 20 ms
  clock.t += 35ms;                                // a slow frame: no sleep, the time it took
  EXPECT_NEAR(pacer.nextFrame(), 0.035f, 1e-6f);
  EXPECT_EQ(clock.sleeps.size(), 1u);
  clock.t += 2s;  // a stall is handed to the game as one clamped step
  EXPECT_FLOAT_EQ(pacer.nextFrame(), FramePacer::kMaxFrameTime);
}

TEST(FramePacer, ALateFrameStartsANewGridWithoutABurst) {
  FakeClock clock;
  FramePacer pacer(60, clock);
  pacer.nextFrame();
  clock.t += 100ms;  // six periods late
  pacer.nextFrame();
  const Time lateStart = clock.t;
  EXPECT_TRUE(clock.sleeps.empty());
  clock.t += 1ms;
  pacer.nextFrame();  // sleeps one period after the late start, not at once to catch up
  ASSERT_EQ(clock.sleeps.size(), 1u);
  EXPECT_EQ(clock.sleeps.back(), lateStart + kPeriod);
}

TEST(FramePacer, APresentThatWaitedForTheDisplayIsNotFollowedByASleep) {
  FakeClock clock;
  FramePacer pacer(60, clock);
  pacer.nextFrame();
  clock.t += 2ms;
  pacer.nextFrame(/*presentWaited=*/true);
  EXPECT_TRUE(clock.sleeps.empty());
  clock.t += 2ms;
  pacer.nextFrame(/*presentWaited=*/false);  // nothing presented, say: the sleep paces it
  EXPECT_EQ(clock.sleeps.size(), 1u);
}

TEST(FramePacer, TheRateIsTheDisplaysWithinBoundsElseTheDefault) {
  FakeClock clock;
  const std::pair<int, int> cases[] = {{144, 144}, {60, 60}, {0, 60},    {-1, 60},
                                       {23, 60},   {24, 24}, {480, 480}, {1000, 60}};
  for (auto [given, used] : cases) {
    FramePacer pacer(given, clock);
    EXPECT_EQ(pacer.framesPerSecond(), used) << given;
    EXPECT_EQ(pacer.period(), Time(1'000'000'000LL / used)) << given;
  }
}

}  // namespace
}  // namespace app
