/*
 * Checks easing curves at both ends, between neighbouring samples and against reference values.
 * The parameterized test casts each index of the Ease name table to an Ease, so it relies on
 * enumerators numbered from 0 in the order of that table. The other tests call single curves
 * directly to check their shape and precision.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/tween/Ease.h"

namespace {

class EaseTest : public ::testing::TestWithParam<int> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndIsContinuous) {
  auto e = fp::Ease(GetParam());
  EXPECT_NEAR(fp::evaluate(e, 0), 0.0f, 1e-5f) << fp::EnumNames<fp::Ease>::names[GetParam()];
  EXPECT_NEAR(fp::evaluate(e, 1), 1.0f, 1e-5f) << fp::EnumNames<fp::Ease>::names[GetParam()];
  for (int i = 0; i < 200; ++i) {
    float a = fp::evaluate(e, i / 200.0f), b = fp::evaluate(e, (i + 1) / 200.0f);
    // Samples are 0.005 apart, so the bound allows a slope of up to 30 but fails on a jump of 0.15
    // or more.
    ASSERT_LT(std::abs(b - a), 0.15f) << fp::EnumNames<fp::Ease>::names[GetParam()] << " at " << i;
  }
}

// The range ends at the size of the name table, so a curve added there is tested too.
INSTANTIATE_TEST_SUITE_P(All, EaseTest, ::testing::Range(0, int(fp::EnumNames<fp::Ease>::names.size())));

TEST(EaseShape, InIsSlowOutIsFastBackOvershoots) {
  EXPECT_LT(fp::ease::inQuad(0.3f), 0.3f);
  EXPECT_GT(fp::ease::outQuad(0.3f), 0.3f);
  EXPECT_NEAR(fp::ease::inOutQuad(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(fp::ease::inBack(0.2f), 0.0f);
  EXPECT_GT(fp::ease::outBack(0.8f), 1.0f);
  EXPECT_EQ(fp::evaluate(fp::Ease::Linear, 2.0f), 1.0f);  // clamped
}

// The sine curves come from a polynomial: it must stay within float rounding of the real
// functions and hit both ends exactly, or a tween would not end on its end value.
TEST(EaseShape, SineCurvesMatchTheTrigonometricOnesAndEndExactly) {
  const double pi = 3.14159265358979323846;
  double worst = 0;
  for (int i = 0; i <= 4000; ++i) {
    const float t = float(i) / 4000;
    // The reference is computed in double from the same float t, so rounding of t is not counted
    // as curve error. At i = 2000, t is 0.5 and inOut is 0.5.
    const double inSine = 1 - std::cos(t * pi / 2), outSine = std::sin(t * pi / 2), inOut = 0.5 * (1 - std::cos(t * pi));
    worst = std::max({worst, std::abs(fp::ease::inSine(t) - inSine), std::abs(fp::ease::outSine(t) - outSine),
                      std::abs(fp::ease::inOutSine(t) - inOut)});
  }
  EXPECT_LT(worst, 4e-7);
  // Exact equality matters here: the 4e-7 tolerance above would accept an end value of 0.9999999.
  for (const fp::Ease e : {fp::Ease::InSine, fp::Ease::OutSine, fp::Ease::InOutSine}) {
    EXPECT_EQ(fp::evaluate(e, 0), 0.0f) << fp::EnumNames<fp::Ease>::names[int(e)];
    EXPECT_EQ(fp::evaluate(e, 1), 1.0f) << fp::EnumNames<fp::Ease>::names[int(e)];
  }
  EXPECT_EQ(fp::ease::sinPi(0.5f), 1.0f);
  EXPECT_EQ(fp::ease::sinPi(-0.5f), -1.0f);
}

}  // namespace
