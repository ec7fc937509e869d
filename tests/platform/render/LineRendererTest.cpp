// Line renderer geometry through the render system: caps, widths along the line, local versus
// world points, and the shared material's colour multiplied into the line colour.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "RenderTestSupport.h"

namespace {

using fp::render_test::lit;
using fp::render_test::near;

// 400 x 400 pixels, camera at the origin with orthographicSize 2: 100 pixels per world unit,
// world (0, 0) at pixel (200, 200).
class LineRendererTest : public ::testing::Test {
 protected:
  // The line runs from pixel x = 100 to 300 at y = 200; its width of 0.2 units is 20 pixels, 10 to
  // each side. The tests count their probes from these numbers.
  LineRendererTest() {
    fp::render_test::useDummyVideo();
    fp::Screen::setProfile(*fp::ScreenProfile::byName("400x400"));
    std::string error;
    rs = engine.addSystem(fp::RenderSystem::create(fp::RenderSystem::Mode::Headless, 400, 400, &error));
    auto* cam = engine.createObject("cam");
    cam->setTag("MainCamera");
    cam->addComponent<fp::Camera>()->orthographicSize = 2;
    cam->getComponent<fp::Camera>()->backgroundColor = {0, 0, 0, 1};
    auto* o = engine.createObject("line");
    line = o->addComponent<fp::LineRenderer>();
    const fp::Vec3 points[] = {{-1, 0}, {1, 0}};
    line->setPositions(points);
    line->startWidth = line->endWidth = 0.2f;
  }
  // The screen profile is static and outlives the engine, so it is set back for the tests that
  // follow.
  ~LineRendererTest() override { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }
  // Draws the scene as it stands and returns the system's renderer. The next call draws over those
  // pixels, so a frame is probed before another is asked for.
  fp::Renderer& frame() {
    engine.runFrame(1.0f / 60);
    return rs->renderer();
  }
  fp::Engine engine;
  fp::RenderSystem* rs = nullptr;
  fp::LineRenderer* line = nullptr;
};

// The line's right end is at pixel (300, 200). The probe at (306, 208) is 6 across and 8 up from
// it, 10 pixels away and so on the rim of the round cap; a square cap would cover it.
TEST_F(LineRendererTest, RoundCapsReachPastTheEndsFlatOnesDoNot) {
  line->numCapVertices = 0;
  auto& r = frame();
  EXPECT_TRUE(lit(r, 200, 200));
  EXPECT_TRUE(lit(r, 297, 205));
  EXPECT_FALSE(lit(r, 306, 200)) << "flat end stops at x = 1";
  line->numCapVertices = 90;
  auto& r2 = frame();
  EXPECT_TRUE(lit(r2, 306, 200)) << "round cap of radius 0.1 reaches x = 1.1";
  EXPECT_TRUE(lit(r2, 94, 200));
  EXPECT_FALSE(lit(r2, 306, 208)) << "but a cap is round, not square";
  EXPECT_FALSE(lit(r2, 200, 214)) << "half width is 10 pixels";
}

// The half width falls from 20 pixels to 2 over the line's 200. At x = 110, 5 % along, it is 20 -
// 0.9 = 19.1, so 16 above the middle is lit; at x = 290 it is 2.9.
TEST_F(LineRendererTest, WidthRunsFromStartToEnd) {
  line->startWidth = 0.4f;
  line->endWidth = 0.04f;
  auto& r = frame();
  EXPECT_TRUE(lit(r, 110, 216)) << "near the start the half width is about 19 pixels";
  EXPECT_FALSE(lit(r, 290, 216)) << "near the end it is about 3";
  EXPECT_TRUE(lit(r, 290, 200));
}

TEST_F(LineRendererTest, LocalPointsFollowTheObjectWorldPointsDoNot) {
  // One unit up is 100 pixels: the line shows at y = 300 if its points follow the object, at y =
  // 200 if they are world points.
  line->transform().setPosition({0, 1, 0});
  line->useWorldSpace = true;
  auto& r = frame();
  EXPECT_TRUE(lit(r, 200, 200));
  EXPECT_FALSE(lit(r, 200, 300));
  line->useWorldSpace = false;
  auto& r2 = frame();
  EXPECT_FALSE(lit(r2, 200, 200));
  EXPECT_TRUE(lit(r2, 200, 300));
  // In local mode worldPoints has the transform applied: (-1, 0) moved up by 1.
  EXPECT_EQ(line->worldPoints().front(), (fp::Vec2{-1, 1}));
}

// Channels multiply one by one: {1, 1, 0} times {0, 1, 1} leaves green, and times {1, 0.5, 1}
// gives {1, 0.5, 0}.
TEST_F(LineRendererTest, MaterialColourMultipliesTheLineColour) {
  line->startColor = line->endColor = {1, 1, 0, 1};
  auto material = fp::Material::create({0, 1, 1, 1});  // shared: changing it recolours the line
  line->sharedMaterial = material;
  EXPECT_TRUE(near(frame().readPixel(200, 200), {0, 1, 0, 1}));
  // The material is not assigned again: the line must read its colour anew for the next frame.
  material->setColor("_Color", {1, 0.5f, 1, 1});
  EXPECT_TRUE(near(frame().readPixel(200, 200), {1, 0.5f, 0, 1}));
  EXPECT_EQ(material->color("_Other"), fp::Color{}) << "unset properties read white";
}

TEST_F(LineRendererTest, PointEditing) {
  // Growing from two points to three keeps the first two, so the new segment starts at the old end
  // (1, 0).
  line->setPositionCount(3);
  line->setPosition(2, {1, 1});
  line->setPosition(7, {9, 9});  // out of range: ignored
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->getPosition(2), (fp::Vec3{1, 1}));
  // Reading out of range gives a zero point rather than an error.
  EXPECT_EQ(line->getPosition(-1), fp::Vec3{});
  auto& r = frame();
  EXPECT_TRUE(lit(r, 300, 250)) << "the new segment goes up from (1, 0) to (1, 1)";
}

TEST(MaterialAssetTest, LoadsFromResourcePathAndReportsBadFiles) {
  fp::Engine engine;
  std::string error;
  auto m = fp::Material::loadAsset(engine.resources(), "Materials/Line Green", error);
  ASSERT_TRUE(m) << error;
  // Colours are 0 to 1 per channel, so the expected bytes are divided by 255.
  EXPECT_TRUE(near(m->color("_Color"), {0x3c / 255.0f, 0xb3 / 255.0f, 0x71 / 255.0f, 1}));
  EXPECT_FALSE(fp::Material::loadAsset(engine.resources(), "Materials/None such", error));
  // The error has to name the asset asked for, so that a wrong path can be found from the message.
  EXPECT_NE(error.find("None such"), std::string::npos);
}

}  // namespace
