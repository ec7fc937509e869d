// The game, the headless game, the validator and the benchmarks run the engine the builder makes;
// these tests hold the frame order it writes down, and its errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "app/EngineBuilder.h"
#include "app/HeadlessGame.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestSupport.h"

namespace {

std::unique_ptr<fp::Engine> build(app::EngineConfig config = {}) {
  std::string error;
  auto engine = app::buildEngine(config, &error);
  EXPECT_TRUE(engine) << error;
  return engine;
}

// Input reads the pointer before the UI delivers it: a press made before a frame reaches the
// button under it in that same frame, not one frame late.
TEST(EngineBuilderTest, APressReachesTheUiInTheFrameThatReadsIt) {
  app::EngineConfig config;
  config.render = false;
  ui_test::UiFixture f(build(config));
  auto* canvas = f.makeCanvas("Canvas", fp::RenderMode::ScreenSpaceCamera, f.makeCamera(9.6f));
  f.record(f.makeImage(&canvas->object(), "Button", {0, 0}, {300, 120}));
  f.engine.createObject("EventSystem")->addComponent<fp::EventSystem>();
  f.engine.runFrame(fp::kFixedFrameTime);

  const fp::Vec2 at = ui_test::UiFixture::pixelOf({0, 0}, canvas->scaleFactor());
  fp::Input::injectPointerDown(at);
  fp::Input::injectPointerUp(at);
  f.engine.runFrame(fp::kFixedFrameTime);
  EXPECT_EQ(f.log, (std::vector<std::string>{"down:Button", "up:Button", "click:Button"}));
}

// The settings are made durable by the engine at the end of every frame, in the shipped game and
// in the headless game alike (they once ran different engines).
TEST(EngineBuilderTest, SettingsWrittenInAFrameAreDurableWhenItEnds) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("fourpaths-builder-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(file);
  {
    auto store = fp::SettingsStore::open(file);
    app::EngineConfig config;
    config.render = false;
    config.settings = store.get();
    auto engine = build(config);
    store->setInt("StarsLevel3", 2);
    engine->runFrame(fp::kFixedFrameTime);
    EXPECT_EQ(store->pendingWrites(), 0u);
    auto reader = fp::SettingsStore::open(file);  // a second connection sees what is on disk
    EXPECT_EQ(reader->getInt("StarsLevel3"), 2);
  }
  std::filesystem::remove(file);

  app::HeadlessGame game;
  ASSERT_EQ(game.error(), "");
  game.settings().setInt("Coins", 5);
  game.frames(1);
  EXPECT_EQ(game.settings().pendingWrites(), 0u) << "the headless game runs the settings system too";
}

TEST(EngineBuilderTest, AnUnknownScreenSaysHowToWriteOne) {
  app::EngineConfig config;
  config.screen = "huge";
  std::string error;
  EXPECT_FALSE(app::buildEngine(config, &error));
  EXPECT_NE(error.find("use WxH, e.g. 1080x2400"), std::string::npos) << error;
}

}  // namespace
