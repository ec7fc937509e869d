// Seeded random numbers: range ends, repeatability, and frames that replay under a seed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "CoreTestSupport.h"
#include "platform/core/Random.h"

namespace fp::test {
namespace {

// One pair of bounds for the parameterised float test, which treats both ends as reachable.
struct FloatRange {
  float min, max;
};

class FloatRanges : public ::testing::TestWithParam<FloatRange> {};

// Each table entry gets 200000 draws from a fixed seed, so a failure repeats on the next run.
TEST_P(FloatRanges, StayInsideTheClosedRange) {
  Random r(7);
  const auto [lo, hi] = GetParam();
  for (int i = 0; i < 200000; ++i) {
    float v = r.range(lo, hi);
    ASSERT_GE(v, lo);
    ASSERT_LE(v, hi);
  }
}

// Rounding matters in several entries: the width of {-1e-8f, 1} rounds to 1, and near 1e8
// neighbouring floats lie 8 apart, so a computed draw could land past an end.
INSTANTIATE_TEST_SUITE_P(Table, FloatRanges,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{-1, 1}, FloatRange{-3.5f, -3.25f},
                                           FloatRange{-1e-8f, 1}, FloatRange{-0.1f, 1e8f}, FloatRange{0.3f, 0.7f},
                                           FloatRange{-7.1f, 13.3f}, FloatRange{1e-30f, 3e38f}));

TEST(RandomTest, FloatRangeReachesBothEndsOfATinyRange) {
  // A range one step wide rounds every draw to an end; both must come up.
  Random r(11);
  const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
  std::set<float> seen;
  for (int i = 0; i < 200; ++i) seen.insert(r.range(lo, hi));
  EXPECT_EQ(seen, (std::set<float>{lo, hi}));
}

TEST(RandomTest, FloatRangeOfEqualEndsIsThatValue) {
  Random r;
  EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
  // Reversed ends yield the first argument rather than an error or a swapped range.
  EXPECT_EQ(r.range(3.0f, 1.0f), 3.0f);
}

TEST(RandomTest, IntRangeDrawsMinButNeverMax) {
  Random r(3);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) seen.insert(r.range(4, 7));
  // Unlike the float overload, the int overload excludes its upper end.
  EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(r.range(-2, -1), -2);
  // An empty or reversed int range yields min.
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.range(5, 2), 5);
  // The width of this range is 2^32 - 1, which does not fit in an int.
  constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  for (int i = 0; i < 1000; ++i) ASSERT_LT(r.range(lo, hi), hi);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedAnother) {
  auto draw = [](Random& r) {
    std::vector<double> v;
    // Alternates both overloads, so the test covers the one state they share.
    for (int i = 0; i < 64; ++i) v.push_back(i % 2 ? r.range(0.0f, 100.0f) : r.range(0, 1000));
    return v;
  };
  Random a(42), b(42), c(43);
  auto first = draw(a);
  EXPECT_EQ(first, draw(b));
  EXPECT_NE(first, draw(c));
  // Reseeding must discard the 64 draws already made.
  a.seed(42);
  EXPECT_EQ(draw(a), first);
}

/// Moves by random steps each frame and spawns at random frames: a frame that draws a lot.
class Wanderer : public Component {
 public:
  std::vector<float>* out = nullptr;
  void update() override {
    auto& rnd = engine().random();
    // A braced list is evaluated left to right, which fixes the order of the two draws.
    transform().setLocalPosition(transform().localPosition() + Vec3{rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)});
    if (rnd.range(0, 4) == 0) invoke(rnd.value() * 0.1f, [this] { out->push_back(engine().random().value()); });
  }
  void lateUpdate() override { out->push_back(transform().position().x); }
};

// The vector is declared before the engine and so outlives the components that write to it.
std::vector<float> runSeeded(uint64_t seed) {
  std::vector<float> out;
  Engine engine;
  engine.random().seed(seed);
  for (int i = 0; i < 5; ++i) engine.createObject("w")->addComponent<Wanderer>()->out = &out;
  engine.runFrames(120);
  return out;
}

TEST(RandomTest, FramesReplayExactlyUnderTheSameSeed) {
  auto first = runSeeded(99);
  // Late updates alone give 5 * 120 = 600 entries; anything above proves that delayed calls ran
  // too.
  ASSERT_GT(first.size(), 600u);
  EXPECT_EQ(first, runSeeded(99));
  EXPECT_NE(first, runSeeded(100));
}

}  // namespace
}  // namespace fp::test
