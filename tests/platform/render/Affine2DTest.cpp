/*
 * Checks the 2D affine map through points worked out by hand: the order of its parts, the order of
 * composition, and its inverse.
 */
#include "platform/render/Affine2D.h"

#include <gtest/gtest.h>

namespace fp {
namespace {

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(Affine2D, TrsAppliesScaleThenRotationThenTranslation) {
  const Affine2D m = Affine2D::trs({10, 20}, kPi / 2, {2, 3});
  expectNear(m.apply({1, 0}), {10, 22});  // x scaled to 2, turned to +y
  expectNear(m.apply({0, 1}), {7, 20});   // y scaled to 3, turned to -x
  EXPECT_NEAR(m.scaleX(), 2, 1e-5f);
  EXPECT_NEAR(m.scaleY(), 3, 1e-5f);
}

TEST(Affine2D, CompositionAppliesRightOperandFirst) {
  const Affine2D move = Affine2D::translation({5, 0});
  const Affine2D grow = Affine2D::scaling({2, 2});
  // Growing first gives (2, 2), then (7, 2); moving first gives (6, 1), then (12, 2).
  expectNear((move * grow).apply({1, 1}), {7, 2});
  expectNear((grow * move).apply({1, 1}), {12, 2});
}

TEST(Affine2D, InverseUndoesMirroredRotatedMap) {
  const Affine2D m = Affine2D::trs({3, -4}, 0.7f, {-2, 0.5f});
  // Rotation leaves the determinant alone, so it is the product of the scales, -2 * 0.5 = -1.
  EXPECT_LT(m.determinant(), 0);  // a negative scale mirrors
  for (Vec2 p : {Vec2{0, 0}, Vec2{1, 2}, Vec2{-7, 3}}) expectNear(m.inverse().apply(m.apply(p)), p);
}

}  // namespace
}  // namespace fp
