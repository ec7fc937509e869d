#include <gtest/gtest.h>

#include "platform/tween/Ease.h"

namespace {

class EaseTest : public ::testing::TestWithParam<int> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndIsContinuous) {
  auto e = fp::Ease(GetParam());
  EXPECT_NEAR(fp::evaluate(e, 0), 0.0f, 1e-5f) << fp::EnumNames<fp::Ease>::names[GetParam()];
  EXPECT_NEAR(fp::evaluate(e, 1), 1.0f, 1e-5f) << fp::EnumNames<fp::Ease>::names[GetParam()];
  for (int i = 0; i < 200; ++i) {
    float a = fp::evaluate(e, i / 200.0f), b = fp::evaluate(e, (i + 1) / 200.0f);
    ASSERT_LT(std::abs(b - a), 0.15f) << fp::EnumNames<fp::Ease>::names[GetParam()] << " at " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(All, EaseTest, ::testing::Range(0, int(fp::EnumNames<fp::Ease>::names.size())));

TEST(EaseShape, InIsSlowOutIsFastBackOvershoots) {
  EXPECT_LT(fp::ease::inQuad(0.3f), 0.3f);
  EXPECT_GT(fp::ease::outQuad(0.3f), 0.3f);
  EXPECT_NEAR(fp::ease::inOutQuad(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(fp::ease::inBack(0.2f), 0.0f);
  EXPECT_GT(fp::ease::outBack(0.8f), 1.0f);
  EXPECT_EQ(fp::evaluate(fp::Ease::Linear, 2.0f), 1.0f);  // clamped
}

}  // namespace
