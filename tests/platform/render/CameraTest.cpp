// Screen <-> world conversions of the orthographic camera on every screen profile, and which
// camera counts as the main one.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"

namespace {

// The parameter is a profile name that ScreenProfile::byName must know, since its result is
// dereferenced unchecked.
class CameraRoundTripTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { fp::Screen::setProfile(*fp::ScreenProfile::byName(GetParam())); }
  // The profile is static state that outlives the fixture, so it is put back for tests that run
  // later in the same process.
  void TearDown() override { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }
  fp::Engine engine;
};

TEST_P(CameraRoundTripTest, ScreenToWorldAndBack) {
  auto* o = engine.createObject("cam");
  o->transform().setPosition({2.5f, -1, -10});
  auto* cam = o->addComponent<fp::Camera>();
  cam->orthographicSize = 7;
  const float w = float(fp::Screen::width()), h = float(fp::Screen::height());

  // Known points: the centre is the camera position, the top edge is orthographicSize above it.
  EXPECT_EQ(cam->screenToWorldPoint({w / 2, h / 2, 0}).xy(), (fp::Vec2{2.5f, -1}));
  EXPECT_NEAR(cam->screenToWorldPoint({w / 2, h, 0}).y, -1 + 7, 1e-4f);
  // Half the view is 7 units high and 7 * w / h wide. At 1080x1920 that is 3.9375, so the left
  // edge lies at -1.4375.
  EXPECT_NEAR(cam->screenToWorldPoint({0, 0, 0}).x, 2.5f - 7 * w / h, 1e-4f);
  EXPECT_NEAR(cam->viewWidth(), 14 * w / h, 1e-4f);

  // The last point lies outside the screen, so the conversions must not clamp. All have z = 0,
  // which maps to the camera's own plane at z = -10.
  for (fp::Vec3 px : {fp::Vec3{0, 0}, fp::Vec3{w, h}, fp::Vec3{w * 0.3f, h * 0.8f}, fp::Vec3{-50, h + 70}}) {
    const fp::Vec3 world = cam->screenToWorldPoint(px);
    EXPECT_FLOAT_EQ(world.z, -10);
    const fp::Vec3 back = cam->worldToScreenPoint(world);
    EXPECT_NEAR(back.x, px.x, 1e-2f) << GetParam();
    EXPECT_NEAR(back.y, px.y, 1e-2f) << GetParam();
  }
  for (fp::Vec2 wp : {fp::Vec2{0, 0}, fp::Vec2{-3, 4}, fp::Vec2{9.5f, -6.25f}}) {
    const fp::Vec3 px = cam->worldToScreenPoint({wp, 0});
    EXPECT_FLOAT_EQ(px.z, 10) << "z is the distance in front of the camera";
    // px still carries its depth of 10, so the way back lands on z = 0, where the point started.
    const fp::Vec3 back = cam->screenToWorldPoint(px);
    EXPECT_NEAR(back.x, wp.x, 1e-4f);
    EXPECT_NEAR(back.y, wp.y, 1e-4f);
    const fp::Vec2 viaMap = cam->worldToPixels().apply(wp);
    EXPECT_NEAR(viaMap.x, px.x, 1e-2f);
    EXPECT_NEAR(viaMap.y, px.y, 1e-2f);
  }
  // The ray through a pixel starts on the camera's plane and meets the plane z = 3 at the world
  // point that maps back to that pixel.
  for (fp::Vec3 px : {fp::Vec3{0, 0}, fp::Vec3{w * 0.25f, h * 0.6f}, fp::Vec3{w, h}}) {
    const fp::Ray ray = cam->screenPointToRay(px);
    EXPECT_FLOAT_EQ(ray.origin.z, -10);
    EXPECT_NEAR(ray.direction.length(), 1, 1e-6f);
    // Must hold before the division by direction.z below; a zero or negative value would give no
    // crossing in front of the camera.
    ASSERT_GT(ray.direction.z, 0) << "the ray looks into the scene";
    // From z = -10 to 3 the ray has to cover 13 along z; dividing by direction.z turns that into a
    // length along the ray.
    const fp::Vec3 onPlane = ray.origin + ray.direction * ((3 - ray.origin.z) / ray.direction.z);
    const fp::Vec3 back = cam->worldToScreenPoint(onPlane);
    EXPECT_NEAR(back.x, px.x, 1e-2f) << GetParam();
    EXPECT_NEAR(back.y, px.y, 1e-2f) << GetParam();
  }
}

INSTANTIATE_TEST_SUITE_P(Profiles, CameraRoundTripTest,
                         ::testing::Values("1080x1920", "1080x2400", "1536x2048", "720x1280", "480x800"));

// The tagged camera is made second, so creation order alone can't make it win. Deactivating its
// object and disabling the other camera's component each take a camera out of the choice, until
// main() has none left and returns null.
TEST(CameraMainTest, TaggedActiveCameraWinsElseTheFirst) {
  fp::Engine engine;
  EXPECT_EQ(fp::Camera::main(), nullptr);
  auto* first = engine.createObject("first")->addComponent<fp::Camera>();
  auto* tagged = engine.createObject("tagged");
  tagged->setTag("MainCamera");
  auto* taggedCam = tagged->addComponent<fp::Camera>();
  EXPECT_EQ(fp::Camera::main(), taggedCam);
  tagged->setActive(false);
  EXPECT_EQ(fp::Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(fp::Camera::main(), nullptr);
}

}  // namespace
