// Headless games draw a frame only when it is read: a screenshot after frames that were never
// drawn must show exactly what drawing every one of them would have shown.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "game/level_play/GamePlayManager.h"
#include "platform/render/RenderSystem.h"
#include "support/GameWorld.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::GameWorld;
using fp::test::RuleLevel;

std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct Moment {
  const char* name;
  std::function<void(GameWorld&)> play;  // from the start of the test level "walkers" to the moment shot
};

/// Plays to the moment in a game that draws every frame or only what is read; the PNG's bytes.
std::string shoot(const Moment& m, bool everyFrame, long* framesDrawn) {
  // Small frames: the side that draws every frame stays quick.
  RuleLevel w("walkers", RuleLevel::Setup().onScreen("480x800").drawn(everyFrame).settle(12));
  m.play(w);
  auto* render = w.engine().system<fp::RenderSystem>();
  EXPECT_EQ(render->drawsOnDemand(), !everyFrame);
  const long before = render->framesDrawn();
  const auto file = std::filesystem::temp_directory_path() /
                    ("headless-" + std::string(m.name) + (everyFrame ? "-every" : "-read") + ".png");
  EXPECT_TRUE(render->saveScreenshot(file.string()));
  *framesDrawn = before;
  std::string bytes = readFile(file);
  if (!std::getenv("FP_KEEP_SHOTS")) std::filesystem::remove(file);
  return bytes;
}

TEST(HeadlessDrawingTest, AScreenshotAfterUndrawnFramesEqualsOneAfterDrawnFrames) {
  const Moment moments[] = {
      {"drawing",
       [](GameWorld& w) {
         w.drag({{-350, -560}, {-350, 100}}, 14, false);
       }},
      {"walking",
       [](GameWorld& w) {
         w.drag({{-350, -560}, {-350, 560}});
         w.seconds(0.4);
       }},
      // Won: the panel is up and the counters scale in, drawn from rasters chosen by the sizes of
      // the frames before, which an undrawn frame must keep track of as a drawn one does.
      {"won",
       [](GameWorld& w) {
         w.drag({{-350, -560}, {-350, 560}});
         for (int f = 0; f < 600 && !w.manager()->levelComplete(); ++f) w.frames(1);
         EXPECT_TRUE(w.manager()->levelComplete());
         w.seconds(0.2);
       }},
  };
  for (const Moment& m : moments) {
    long drawnEvery = 0, drawnRead = 0;
    const std::string every = shoot(m, true, &drawnEvery);
    const std::string read = shoot(m, false, &drawnRead);
    ASSERT_GT(every.size(), 1000u) << m.name;
    EXPECT_TRUE(every == read) << m.name << ": the frames differ";
    EXPECT_GT(drawnEvery, 20) << m.name;
    EXPECT_EQ(drawnRead, 0) << m.name << ": nothing read, nothing drawn";
  }
}

TEST(HeadlessDrawingTest, AReadDrawsOnceAndOnlyWhenAFrameHasPassed) {
  GameWorld::Options o;
  o.render = true;
  GameWorld w(o);
  w.startLevel(1);
  auto* render = w.engine().system<fp::RenderSystem>();
  EXPECT_EQ(render->framesDrawn(), 0);
  (void)render->renderer().readPixel(540, 960);
  (void)render->renderer().readPixel(10, 10);
  EXPECT_EQ(render->framesDrawn(), 1) << "two reads of one frame draw it once";
  w.frames(5);
  EXPECT_EQ(render->framesDrawn(), 1);
  (void)render->renderer().readPixel(540, 960);
  EXPECT_EQ(render->framesDrawn(), 2);
}

}  // namespace
