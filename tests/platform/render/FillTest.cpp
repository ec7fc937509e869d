/*
 * Checks partial fills of a rectangle in two ways. The table test draws each fill into a 200 x 200
 * frame and samples single pixels, which shows a wedge on the wrong side or turning the wrong way.
 * The area test never draws: it measures the polygon fillPolygon returns, for four origins in both
 * directions, but an area alone cannot tell where the polygon lies.
 */
#include "platform/render/FillPolygon.h"

#include <vector>

#include "RenderTestSupport.h"

namespace fp {
namespace {

using namespace render_test;

// Position as a fraction of the rectangle, v growing upwards: {0.25, 0.75} becomes pixel (75,
// 125).
struct UnitProbe {
  float u, v;
  bool covered;
};

struct FillCase {
  const char* name;
  FillSpec fill;
  std::vector<UnitProbe> probes;
};

// Origin counts from 0 and depends on the method: left, right for horizontal; bottom, top for
// vertical; bottom, right, top for the first three of Radial360; corners for Radial90. In the
// eighth from the right, the sweep runs 45 degrees down from the right edge's middle: {0.9, 0.3}
// lies about 27 degrees below the centre line and is covered, {0.7, 0.1} about 63 and is not.
const FillCase kFills[] = {
    {"horizontal from left", {FillMethod::Horizontal, 0.3f, 0}, {{0.25f, 0.5f, true}, {0.35f, 0.5f, false}}},
    {"horizontal from right", {FillMethod::Horizontal, 0.3f, 1}, {{0.75f, 0.5f, true}, {0.65f, 0.5f, false}}},
    {"vertical from bottom", {FillMethod::Vertical, 0.25f, 0}, {{0.5f, 0.2f, true}, {0.5f, 0.3f, false}}},
    {"vertical from top", {FillMethod::Vertical, 0.25f, 1}, {{0.5f, 0.8f, true}, {0.5f, 0.7f, false}}},
    {"radial360 quarter from bottom clockwise", {FillMethod::Radial360, 0.25f, 0, true},
     {{0.25f, 0.25f, true}, {0.75f, 0.25f, false}, {0.25f, 0.75f, false}, {0.75f, 0.75f, false}}},
    {"radial360 quarter from bottom counter-clockwise", {FillMethod::Radial360, 0.25f, 0, false},
     {{0.75f, 0.25f, true}, {0.25f, 0.25f, false}, {0.75f, 0.75f, false}}},
    {"radial360 half from top clockwise", {FillMethod::Radial360, 0.5f, 2, true},
     {{0.8f, 0.2f, true}, {0.8f, 0.8f, true}, {0.2f, 0.2f, false}, {0.2f, 0.8f, false}}},
    {"radial360 three quarters from bottom clockwise", {FillMethod::Radial360, 0.75f, 0, true},
     {{0.25f, 0.25f, true}, {0.25f, 0.75f, true}, {0.75f, 0.75f, true}, {0.75f, 0.25f, false}}},
    {"radial360 eighth from right clockwise stops at the diagonal", {FillMethod::Radial360, 0.125f, 1, true},
     {{0.9f, 0.3f, true}, {0.7f, 0.1f, false}, {0.9f, 0.7f, false}}},
    {"radial360 full covers the corners", {FillMethod::Radial360, 1.0f, 3, true},
     {{0.03f, 0.03f, true}, {0.97f, 0.97f, true}, {0.03f, 0.97f, true}, {0.97f, 0.03f, true}}},
    {"radial360 empty", {FillMethod::Radial360, 0.0f, 0, true}, {{0.5f, 0.5f, false}, {0.25f, 0.25f, false}}},
    {"radial90 half from bottom-left clockwise", {FillMethod::Radial90, 0.5f, 0, true},
     {{0.2f, 0.8f, true}, {0.8f, 0.2f, false}}},
    {"radial90 half from top-right counter-clockwise", {FillMethod::Radial90, 0.5f, 2, false},
     {{0.8f, 0.2f, false}, {0.2f, 0.8f, true}}},
    {"radial180 half from bottom clockwise", {FillMethod::Radial180, 0.5f, 0, true},
     {{0.25f, 0.5f, true}, {0.75f, 0.5f, false}}},
    {"none draws everything", {}, {{0.03f, 0.03f, true}, {0.97f, 0.97f, true}}},
};

// A 100 x 100 white rectangle with its bottom-left corner at (50, 50).
TEST(Fill, CoversTheExpectedPartOfTheRectangle) {
  for (const FillCase& c : kFills) {
    SCOPED_TRACE(c.name);
    // A new frame for each case, so that pixels lit by the previous fill cannot satisfy a probe.
    auto frame = blackFrame(200, 200);
    frame->drawRect(Affine2D::translation({50, 50}), {100, 100}, {0, 0}, kWhite, c.fill);
    for (const UnitProbe& p : c.probes) {
      const int x = 50 + static_cast<int>(p.u * 100), y = 50 + static_cast<int>(p.v * 100);
      EXPECT_EQ(lit(*frame, x, y), p.covered) << "at u=" << p.u << " v=" << p.v;
    }
    EXPECT_FALSE(lit(*frame, 45, 100));  // nothing leaks outside the rectangle
    EXPECT_FALSE(lit(*frame, 155, 100));
  }
}

TEST(Fill, RadialPolygonsCoverTheRightAreaForEveryOrigin) {
  // Shoelace sum: the cross products of neighbouring corners add up to twice the signed area, and
  // the modulo closes the outline from last corner to first. An empty polygon gives 0.
  auto area = [](const FillShape& poly) {
    float twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
      twice += a.x * b.y - b.x * a.y;
    }
    // The sign only tells which way the corners wind, so it is dropped.
    return std::fabs(twice) * 0.5f;
  };
  struct AreaCase {
    FillMethod method;
    float amount, area;
  };
  // Equal angles do not cover equal areas of a square, except at these symmetric marks.
  const AreaCase cases[] = {
      {FillMethod::Radial360, 0.25f, 0.25f}, {FillMethod::Radial360, 0.5f, 0.5f},
      {FillMethod::Radial360, 0.75f, 0.75f}, {FillMethod::Radial360, 1.0f, 1.0f},
      {FillMethod::Radial180, 0.5f, 0.5f},   {FillMethod::Radial180, 1.0f, 1.0f},
      {FillMethod::Radial90, 0.5f, 0.5f},    {FillMethod::Radial90, 1.0f, 1.0f},
  };
  for (const AreaCase& c : cases) {
    for (int origin = 0; origin < 4; ++origin) {
      for (bool clockwise : {true, false}) {
        // One expectation serves 8 x 4 x 2 = 64 combinations; the trace says which one failed.
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " amount " << c.amount
                                        << " origin " << origin << " clockwise " << clockwise);
        EXPECT_NEAR(area(fillPolygon({c.method, c.amount, origin, clockwise})), c.area, 1e-4f);
      }
    }
  }
  // Nothing filled means no corners at all, not a wedge of zero width.
  EXPECT_TRUE(fillPolygon({FillMethod::Radial360, 0.0f}).empty());
}

}  // namespace
}  // namespace fp
