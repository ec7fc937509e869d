// Frames drawn only when read: a read after unread frames gives the pixels that drawing every
// frame gives, also where a frame's choice of raster depends on the frames before it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "RenderTestSupport.h"

namespace {

struct Scene {
  fp::Engine engine;
  fp::RenderSystem* rs = nullptr;
  fp::SpriteRenderer* badge = nullptr;
  fp::SpriteRenderer* dim = nullptr;  // flat art stretched and tinted over the badge
  explicit Scene(bool onDemand) {
    fp::render_test::useDummyVideo();
    fp::Screen::setProfile(*fp::ScreenProfile::byName("200x200"));
    rs = engine.addSystem(fp::RenderSystem::create(fp::RenderSystem::Mode::Headless, 200, 200));
    rs->setDrawOnDemand(onDemand);
    auto* cam = engine.createObject("cam");
    cam->setTag("MainCamera");
    cam->addComponent<fp::Camera>()->orthographicSize = 1;
    badge = engine.createObject("badge")->addComponent<fp::SpriteRenderer>();
    badge->sprite = fp::Sprite::loadFile(FP_TEST_DATA "/render/badge.svg");
    dim = engine.createObject("dim")->addComponent<fp::SpriteRenderer>();
    dim->sprite = fp::Sprite::loadFile(FP_TEST_DATA "/render/white.svg");
    dim->size = {0.6f, 1.5f};
    dim->color = {0, 0, 0.5f, 0.4f};
    dim->sortingOrder = 1;
  }
  ~Scene() { fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920")); }
  /// Runs one frame per size and reads the whole frame at the end.
  std::vector<fp::Color> play(const std::vector<float>& sizes) {
    for (float s : sizes) {
      badge->size = {s, s};
      engine.runFrame(1.0f / 60);
    }
    fp::Renderer& r = rs->renderer();
    std::vector<fp::Color> pixels;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(r.readPixel(x, y));
    return pixels;
  }
};

TEST(DrawOnDemandTest, UnreadFramesLeaveTheSamePixelsAsDrawnOnes) {
  ASSERT_TRUE(Scene(false).badge->sprite);
  // Each ends on a frame whose raster depends on the ones before: a size at rest, a size on the
  // move, and a size on the move that an earlier frame had at rest (its exact raster is kept).
  const std::vector<std::vector<float>> runs = {
      {1.0f, 1.0f, 1.0f},
      {1.0f, 1.0f, 1.13f, 1.27f, 1.41f},
      {1.0f, 1.0f, 1.3f, 1.6f, 1.3f, 1.0f},
      {1.0f, 1.2f, 1.2f, 1.2f},
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto every = Scene(false).play(runs[i]);
    Scene onDemand(true);
    const auto read = onDemand.play(runs[i]);
    EXPECT_EQ(onDemand.rs->framesDrawn(), 1) << "run " << i;
    EXPECT_TRUE(every == read) << "run " << i << ": the read frame differs from the drawn one";
  }
}

TEST(DrawOnDemandTest, UnreadFramesNeitherParseNorRasteriseArt) {
  Scene onDemand(true);
  ASSERT_TRUE(onDemand.badge->sprite && onDemand.dim->sprite);
  onDemand.badge->size = {1.0f, 1.0f};
  for (int i = 0; i < 5; ++i) onDemand.engine.runFrame(1.0f / 60);
  for (auto* s : {onDemand.badge, onDemand.dim}) {
    EXPECT_EQ(s->sprite->rasterCount(), 0) << s->object().name();
    EXPECT_FALSE(s->sprite->flatColorKnown()) << s->object().name() << ": finding it out rasterises the art";
  }
  // Read now, the frame is the one drawing every frame gives: the dim is a fill, the badge exact.
  const auto read = onDemand.play({1.0f});
  const auto every = Scene(false).play({1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f});
  EXPECT_TRUE(every == read);
  EXPECT_TRUE(onDemand.dim->sprite->flatColorKnown());
  EXPECT_EQ(onDemand.badge->sprite->rasterCount(), 1);
}

}  // namespace
