/*
 * Checks raycasts, point overlaps and camera rays against a row of three boxes on the x axis. The
 * fixture builds that row anew for each test, so a test may add, disable or move colliders without
 * touching the next one. Plain raycasts run as a table through one parameterised body; the later
 * tests cover what a table row can't express, such as hit order, normals and depth.
 */
#include <cmath>
#include <limits>

#include "PhysicsTestSupport.h"

namespace fptest {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// A wall spanning x 4..6 on layer 0, a marker x 9..11 on layer 2, a trigger house x 14..16.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    box(object("wall", {5, 0}), {2, 2});
    auto* marker = object("marker", {10, 0});
    // The layer is set before the box is attached, so the collider starts out on it. This is what
    // hides the marker from queries with the default mask.
    marker->setLayer(fp::Physics2D::kIgnoreRaycastLayer);
    box(marker, {2, 2});
    box(object("house", {15, 0}), {2, 2}, true);
  }
};

// A row with no expected object checks only that nothing is hit; its expectDistance is not read.
struct RayCase {
  const char* name;
  fp::Vec2 origin, direction;
  float distance;
  int mask;
  const char* expect;  // object hit, or "" for none
  float expectDistance;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in RayCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayCaseTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCaseTest, NearestHit) {
  const RayCase& k = GetParam();
  fp::RaycastHit2D hit = fp::Physics2D::raycast(k.origin, k.direction, k.distance, k.mask);
  // The streamed message is evaluated only if the check fails, so hit.object() is not dereferenced
  // on a miss.
  if (!*k.expect) {
    EXPECT_FALSE(hit) << "hit " << hit.object()->name();
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object()->name(), k.expect);
  EXPECT_NEAR(hit.distance, k.expectDistance, 1e-3f);
  // Distances are in world units whatever the direction's length: {7, 0} becomes {1, 0}, and times
  // 4 gives the wall's face at x = 4. Rows with a zero direction expect distance 0, so the point
  // must be the origin, provided normalized() stays finite there.
  fp::Vec2 along = k.direction.normalized() * k.expectDistance;
  EXPECT_NEAR(hit.point.x, k.origin.x + along.x, 1e-3f);
  EXPECT_NEAR(hit.point.y, k.origin.y + along.y, 1e-3f);
}

constexpr int kAll = fp::Physics2D::kAllLayers;
constexpr int kDefault = fp::Physics2D::kDefaultRaycastLayers;

// Distances run to the near face: from x = 7 the marker is 2 away (9) and the house 7 (14). The
// diagonal row moves 2 on both axes from (8, 3) to the wall's corner (6, 1), hence sqrt(8). The
// lambda's names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, RayCaseTest,
    ::testing::Values(
        RayCase{"UnlimitedHitsNearest", {0, 0}, {1, 0}, kInf, kDefault, "wall", 4},
        RayCase{"NotNormalisedDirection", {0, 0}, {7, 0}, kInf, kDefault, "wall", 4},
        RayCase{"JustShort", {0, 0}, {1, 0}, 3.99f, kDefault, "", 0},
        RayCase{"JustLong", {0, 0}, {1, 0}, 4.01f, kDefault, "wall", 4},
        RayCase{"PointingAway", {0, 0}, {-1, 0}, kInf, kDefault, "", 0},
        RayCase{"Layer2LeftOutByDefault", {7, 0}, {1, 0}, kInf, kDefault, "house", 7},
        RayCase{"Layer2WhenAsked", {7, 0}, {1, 0}, kInf, kAll, "marker", 2},
        RayCase{"MaskWithoutTheLayer", {0, 0}, {1, 0}, kInf, 1 << 5, "", 0},
        RayCase{"TriggersAreHit", {12, 0}, {1, 0}, kInf, kDefault, "house", 2},
        RayCase{"StartInsideHitsAtTheStart", {5, 0.5f}, {1, 0}, kInf, kDefault, "wall", 0},
        RayCase{"StartInsideWithZeroLength", {5, 0}, {1, 0}, 0, kDefault, "wall", 0},
        RayCase{"ZeroDirectionIsAPointQuery", {4.5f, 0.9f}, {0, 0}, kInf, kDefault, "wall", 0},
        RayCase{"ZeroDirectionOutside", {3.9f, 0}, {0, 0}, kInf, kDefault, "", 0},
        RayCase{"ZeroDirectionOnLayer2Default", {10, 0}, {0, 0}, kInf, kDefault, "", 0},
        RayCase{"ZeroDirectionOnLayer2Asked", {10, 0}, {0, 0}, kInf, kAll, "marker", 0},
        RayCase{"DiagonalBackToAMarker", {8, 3}, {-1, -1}, kInf, kDefault, "wall", std::sqrt(8.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueryTest, UnlimitedLengthReachesFarColliders) {
  box(object("far", {50000, 0}), {2, 2});
  fp::RaycastHit2D hit = fp::Physics2D::raycast({20, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object()->name(), "far");
  // The near face is at 49999 and the ray starts at 20, past the house.
  EXPECT_NEAR(hit.distance, 49979, 0.5f);
}

TEST_F(QueryTest, HitCarriesTheSurfaceNormal) {
  fp::RaycastHit2D hit = fp::Physics2D::raycast({5, 5}, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit.normal.x, 0, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
}

// The first call includes layer 2 and sees all three. The last one keeps the default mask and
// length 12: the marker at 9 is masked out and the house at 14 is out of reach, which leaves the
// wall.
TEST_F(QueryTest, RaycastAllListsNearestFirst) {
  auto hits = fp::Physics2D::raycastAll({0, 0}, {1, 0}, kInf, kAll);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].object()->name(), "wall");
  EXPECT_EQ(hits[1].object()->name(), "marker");
  EXPECT_EQ(hits[2].object()->name(), "house");
  EXPECT_EQ(fp::Physics2D::raycastAll({0, 0}, {1, 0}, 12).size(), 1u);
}

TEST_F(QueryTest, OverlappingCollidersGoToTheOneNearestTheCamera) {
  auto* top = object("top", {5, 0});
  // The wall sits at z = 0, so z = -1 puts this box nearer to a camera looking along +z. It covers
  // x 4.5 to 5.5 only, which is why the point at 4.2 still finds the wall.
  top->transform().setLocalPosition({5, 0, -1});
  box(top, {1, 1}, true);
  EXPECT_EQ(fp::Physics2D::overlapPoint({5, 0})->object().name(), "top");
  EXPECT_EQ(fp::Physics2D::raycast({5, 0}, {}).object()->name(), "top");
  EXPECT_EQ(fp::Physics2D::overlapPoint({4.2f, 0})->object().name(), "wall");
}

TEST_F(QueryTest, DisabledAndMovedCollidersAreSeenWhereTheyAre) {
  auto* wall = engine.findObject("wall");
  wall->getComponent<fp::BoxCollider2D>()->setEnabled(false);
  // Disabling shows without a step in between. The next box, the marker, is masked out by default,
  // so the ray goes on to the house.
  EXPECT_EQ(fp::Physics2D::raycast({0, 0}, {1, 0}).object()->name(), "house");
  wall->getComponent<fp::BoxCollider2D>()->setEnabled(true);
  wall->transform().setPosition({5, 10, 0});
  engine.runFrames(1, 1.0f / 60);  // a static collider moved by code follows at the next step
  EXPECT_EQ(fp::Physics2D::overlapPoint({5, 10})->object().name(), "wall");
  EXPECT_EQ(fp::Physics2D::overlapPoint({5, 0}), nullptr);
}

TEST_F(QueryTest, RayFromTheCameraFindsTheColliderUnderThePointer) {
  // Camera at z = -10 looking along +z; colliders lie in the plane of their object's z.
  fp::RaycastHit2D hit = fp::Physics2D::getRayIntersection({5, 0.5f, -10}, {0, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object()->name(), "wall");
  EXPECT_NEAR(hit.distance, 10, 1e-4f);
  // The plane z = 0 is 10 units from the origin, so a length of 9.5 stops short of it.
  EXPECT_FALSE(fp::Physics2D::getRayIntersection({5, 0.5f, -10}, {0, 0, 1}, 9.5f));
  EXPECT_FALSE(fp::Physics2D::getRayIntersection({10, 0, -10}, {0, 0, 1}));
  EXPECT_TRUE(fp::Physics2D::getRayIntersection({10, 0, -10}, {0, 0, 1}, kInf, kAll));
  // A slanted ray crosses z = 0 at x = 15: the house.
  hit = fp::Physics2D::getRayIntersection({5, 0, -10}, {1, 0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object()->name(), "house");
  EXPECT_NEAR(hit.point.x, 15, 1e-4f);
}

}  // namespace
}  // namespace fptest
