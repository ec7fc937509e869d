// The screen variants, decided in one place for the walkers, the drawers, the hints and the canvas.
#include <gtest/gtest.h>

#include "game/level_play/ScreenVariant.h"

namespace {

struct VariantCase {
  int width, height;
  bool tall, tallAndWide;
};

class ScreenVariantTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(ScreenVariantTest, EachScreenGetsItsVariant) {
  const VariantCase c = GetParam();
  EXPECT_EQ(game::isTallScreen(c.height), c.tall) << c.width << "x" << c.height;
  EXPECT_EQ(game::isTallAndWideScreen(c.width, c.height), c.tallAndWide) << c.width << "x" << c.height;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ScreenVariantTest,
                         ::testing::Values(VariantCase{1080, 1920, false, false}, VariantCase{1080, 2400, true, false},
                                           VariantCase{1536, 2048, false, true}, VariantCase{720, 1280, false, false},
                                           VariantCase{480, 800, false, false},
                                           // the edges: strictly more than each threshold
                                           VariantCase{1080, 2300, false, false}, VariantCase{1080, 2301, true, false},
                                           VariantCase{1500, 2048, false, false}, VariantCase{1501, 2001, false, true},
                                           VariantCase{1536, 2000, false, false}));

}  // namespace
