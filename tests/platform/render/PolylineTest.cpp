#include "platform/render/PolylineMesh.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/CpuRaster.h"

#include "RenderTestSupport.h"

namespace fp {
namespace {

using namespace render_test;

struct PolylineCase {
  const char* name;
  std::vector<Vec2> points;
  float startWidth, endWidth;
  int capVertices;
  std::vector<Probe> probes;  // colour kWhite means covered, kBlack means not
};

const PolylineCase kLines[] = {
    {"width 20 covers half width 10 either side", {{50, 100}, {150, 100}}, 20, 20, 0,
     {{100, 100, kWhite}, {100, 108, kWhite}, {100, 92, kWhite}, {100, 112, kBlack}, {100, 88, kBlack}}},
    {"flat ends stop at the end points", {{50, 100}, {150, 100}}, 20, 20, 0,
     {{52, 100, kWhite}, {47, 100, kBlack}, {148, 100, kWhite}, {153, 100, kBlack}}},
    // Radius 10 caps: (42, 100) and (44, 106) are within 10 of the end point, (42, 108) is not.
    {"round caps reach the radius and are round", {{50, 100}, {150, 100}}, 20, 20, 16,
     {{42, 100, kWhite}, {44, 106, kWhite}, {37, 100, kBlack}, {42, 108, kBlack}, {158, 100, kWhite},
      {156, 94, kWhite}, {163, 100, kBlack}, {158, 92, kBlack}}},
    {"width runs from start to end", {{50, 100}, {150, 100}}, 30, 6, 0,
     {{55, 112, kWhite}, {145, 112, kBlack}, {145, 101, kWhite}, {100, 108, kWhite}, {100, 111, kBlack}}},
    {"end cap radius follows the end width", {{50, 100}, {150, 100}}, 30, 6, 12,
     {{37, 100, kWhite}, {154, 100, kBlack}, {151, 100, kWhite}}},
    {"right angle join is round about its corner", {{50, 50}, {150, 50}, {150, 150}}, 20, 20, 0,
     {{100, 50, kWhite}, {150, 100, kWhite}, {157, 43, kWhite}, {100, 62, kBlack}, {138, 100, kBlack}}},
    // The turn at (150, 100) is near a hairpin: a mitre would stick out far past the point.
    {"sharp turn gets a round join", {{50, 100}, {150, 100}, {60, 120}}, 16, 16, 0,
     {{156, 100, kWhite}, {163, 100, kBlack}, {175, 96, kBlack}}},
};

TEST(Polyline, CoversItsWidthCapsAndJoins) {
  for (const PolylineCase& c : kLines) {
    SCOPED_TRACE(c.name);
    auto frame = blackFrame(200, 200);
    frame->drawPolyline(c.points, c.startWidth, c.endWidth, kWhite, kWhite, c.capVertices);
    for (const Probe& p : c.probes)
      EXPECT_EQ(lit(*frame, p.x, p.y), p.color == kWhite) << "at " << p.x << "," << p.y;
  }
}

TEST(Polyline, ColourRunsFromStartToEndAlongTheLength) {
  auto frame = blackFrame(200, 200);
  // Uneven segments: the colour follows distance, not point index.
  const std::vector<Vec2> points{{20, 100}, {40, 100}, {180, 100}};
  frame->drawPolyline(points, 12, 12, kRed, kBlue, 8);
  EXPECT_TRUE(near(frame->readPixel(20, 100), kRed, 0.05f));
  EXPECT_TRUE(near(frame->readPixel(180, 100), kBlue, 0.05f));
  EXPECT_TRUE(near(frame->readPixel(100, 100), {0.5f, 0, 0.5f, 1}, 0.05f));
  EXPECT_TRUE(near(frame->readPixel(40, 100), {0.875f, 0, 0.125f, 1}, 0.05f));
}

TEST(Polyline, TranslucentMitredLineBlendsEachPixelOnce) {
  auto frame = blackFrame(200, 200);
  const std::vector<Vec2> points{{30, 40}, {100, 60}, {170, 40}};
  frame->drawPolyline(points, 20, 20, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f}, 0);
  EXPECT_TRUE(near(frame->readPixel(100, 58), {0.5f, 0.5f, 0.5f, 1}, 0.03f));  // at the join
  EXPECT_TRUE(near(frame->readPixel(60, 48), {0.5f, 0.5f, 0.5f, 1}, 0.03f));
}

TEST(Polyline, ManyShortOpaqueSegmentsLeaveNoHairlineAtTheirJoints) {
  // A finger-drawn path: a straight run of points a few pixels apart, at fractional positions.
  auto frame = blackFrame(400, 100);
  std::vector<Vec2> points;
  for (float x = 10.3f; x < 390; x += 13.7f) points.push_back({x, 50.4f});
  frame->drawPolyline(points, 24, 24, kWhite, kWhite, 0);
  for (int x = 12; x < 380; ++x)
    for (int y : {42, 50, 58}) ASSERT_TRUE(lit(*frame, x, y)) << "a gap at " << x << "," << y;
}

TEST(Polyline, EdgesAreAntiAliasedOverOnePixel) {
  auto frame = blackFrame(200, 200);
  // Width 9 about y = 100: the edges lie on the centres of rows 95 and 104, which are half covered.
  frame->drawPolyline(std::vector<Vec2>{{20, 100}, {180, 100}}, 9, 9, kWhite, kWhite, 0);
  const Color half{0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(near(frame->readPixel(100, 95), half, 0.03f));
  EXPECT_TRUE(near(frame->readPixel(100, 104), half, 0.03f));
  EXPECT_TRUE(near(frame->readPixel(100, 96), kWhite));
  EXPECT_TRUE(near(frame->readPixel(100, 103), kWhite));
  EXPECT_TRUE(near(frame->readPixel(100, 94), kBlack));
  EXPECT_TRUE(near(frame->readPixel(100, 105), kBlack));
  // A slanted edge steps through grey, not from black to white.
  frame->beginFrame(kBlack);
  frame->drawPolyline(std::vector<Vec2>{{20, 20}, {180, 150}}, 12, 12, kWhite, kWhite, 0);
  int greys = 0;
  for (int y = 60; y < 140; ++y) {
    const float v = frame->readPixel(100, y).r;
    greys += v > 0.1f && v < 0.9f;
  }
  EXPECT_GE(greys, 2);
}

TEST(Polyline, NearlyStraightDensePathCoversLikeItsChords) {
  // Points every 0.7 px on a gentle arc: merged into few segments, still within a hair of the curve.
  std::vector<Vec2> points;
  for (int i = 0; i <= 400; ++i) {
    const float a = 0.2f + i * 0.0025f;
    points.push_back({100 + 150 * std::cos(a), 20 + 150 * std::sin(a)});
  }
  auto dense = blackFrame(300, 200);
  dense->drawPolyline(points, 10, 10, kWhite, kWhite, 8);
  for (int i = 0; i <= 400; i += 25) {
    const Vec2 p = points[size_t(i)];
    ASSERT_TRUE(near(dense->readPixel(int(p.x), int(p.y)), kWhite, 0.05f)) << i;
  }
  // A pixel whose centre lies over 5.5 px off the curve, either side (past the half width and
  // the edge ramp), is not drawn: the merged chords stay on the curve.
  for (int i = 50; i <= 350; i += 50) {
    const float a = 0.2f + i * 0.0025f;
    for (const float r : {143.5f, 156.5f}) {
      const int x = int(std::floor(100 + r * std::cos(a))), y = int(std::floor(20 + r * std::sin(a)));
      EXPECT_TRUE(near(dense->readPixel(x, y), kBlack, 0.02f)) << i << " at radius " << r;
    }
  }
}

TEST(Polyline, TranslucentLineDoublingBackOnItselfLooksLikeOneSegment) {
  // Where segments overlap each pixel keeps its strongest cover: edges don't add up.
  const Color glass{1, 1, 1, 0.6f};
  auto hairpin = blackFrame(200, 200), single = blackFrame(200, 200);
  hairpin->drawPolyline(std::vector<Vec2>{{30, 100.3f}, {170, 100.3f}, {30, 100.31f}}, 11, 11, glass, glass, 8);
  single->drawPolyline(std::vector<Vec2>{{30, 100.3f}, {170, 100.3f}}, 11, 11, glass, glass, 8);
  for (int y = 90; y <= 110; ++y)
    for (int x = 20; x <= 180; x += 7)
      ASSERT_TRUE(near(hairpin->readPixel(x, y), single->readPixel(x, y), 0.02f)) << x << "," << y;
}

// The vector blend of a covered line equals the per-pixel blend for every cover and alpha.
TEST(Polyline, CoverageBlendMatchesThePixelBlend) {
  for (const int alpha : {255, 200, 128, 1}) {
    std::vector<std::uint8_t> cover(256 + 5), expectCover(cover.size(), 0);
    std::vector<std::uint32_t> out(cover.size()), expected(cover.size());
    for (size_t i = 0; i < cover.size(); ++i) {
      cover[i] = std::uint8_t(i % 256);
      out[i] = expected[i] = 0xff000000u | std::uint32_t(i * 0x030507);
      const std::uint32_t a = std::uint32_t((alpha * cover[i] + 127) / 255);
      expected[i] = render_detail::blendArgb(0x00c08040u | a << 24, expected[i]);
    }
    render_detail::blendCoverage(out.data(), cover.data(), int(cover.size()), 0x00c08040u, alpha);
    EXPECT_EQ(out, expected) << "alpha " << alpha;
    EXPECT_EQ(cover, expectCover);
  }
}

TEST(PolylineMesh, DegenerateInputGivesNothing) {
  const PolylineStyle style{4, 4, kWhite, kWhite, 8};
  EXPECT_TRUE(buildPolylineMesh(std::vector<Vec2>{}, style).indices.empty());
  EXPECT_TRUE(buildPolylineMesh(std::vector<Vec2>{{5, 5}}, style).indices.empty());
  EXPECT_TRUE(buildPolylineMesh(std::vector<Vec2>{{5, 5}, {5, 5}, {5, 5}}, style).indices.empty());
  // A repeated point in the middle must not create a NaN normal.
  const Mesh mesh = buildPolylineMesh(std::vector<Vec2>{{0, 0}, {10, 0}, {10, 0}, {20, 0}}, style);
  ASSERT_FALSE(mesh.indices.empty());
  for (const MeshVertex& v : mesh.vertices) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
}

}  // namespace
}  // namespace fp
