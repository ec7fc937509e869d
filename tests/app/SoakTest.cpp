// Long play holds memory flat: one game, drawn frame by frame, plays the shipped levels round after
// round through their solutions (a scene reload per level, as in the game). Resident memory less
// the raster cache (bounded by its own budget) must not grow once every level has been seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/HeadlessGame.h"
#include "app/LevelValidator.h"
#include "support/Sanitizers.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

namespace {

// Resident set size of this process, in bytes.
std::size_t residentBytes() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  return 0;
}

struct SoakFigures {
  int levels = 0;
  int won = 0;
  std::size_t warm = 0, end = 0, peak = 0;  // resident bytes less the raster cache
  std::size_t warmResident = 0, endResident = 0, peakResident = 0;
  std::size_t cacheBytes = 0;
};

SoakFigures soak(int rounds, std::size_t levelsPerRound, const std::string& screen) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::string error;
  auto solutions = app::loadSolutions(FP_TEST_DATA "/levels/solutions.json", &error);
  EXPECT_TRUE(error.empty()) << error;
  if (solutions.size() > levelsPerRound) solutions.resize(levelsPerRound);
  app::HeadlessGame::Options options;
  options.render = true;
  options.screen = screen;
  app::HeadlessGame game(options);
  EXPECT_TRUE(game.error().empty()) << game.error();
  SoakFigures f;
  auto cache = [&] {
    auto* r = game.engine().system<fp::RenderSystem>();
    return r ? r->renderer().cacheStats().bytes : 0;
  };
  for (int round = 0; round < rounds; ++round) {
    for (const auto& s : solutions) {
      if (!game.startLevel(s.level)) {
        ADD_FAILURE() << "level " << s.level << " did not start: " << game.error();
        return f;
      }
      for (const auto& walker : s.walkers) {
        std::vector<fp::Vec2> points;
        for (fp::Vec2 p : walker) points.push_back(p);
        game.drag(points);
      }
      for (int i = 0; i < 60 * 12; ++i) {
        game.frames(1);
        if (auto* m = game.manager(); m && m->levelComplete()) {
          ++f.won;
          game.frames(60);  // the reward panel and its gems fly
          break;
        }
      }
      ++f.levels;
      const std::size_t resident = residentBytes(), held = cache();
      const std::size_t own = resident > held ? resident - held : 0;
      f.peak = std::max(f.peak, own);
      f.peakResident = std::max(f.peakResident, resident);
      if (round == 0) {
        f.warm = own;  // the last level of the first round: everything has been seen once
        f.warmResident = resident;
      }
      f.end = own;
      f.endResident = resident;
      f.cacheBytes = held;
    }
  }
  std::printf("soak: %d levels (%d won); resident %.1f MB after the first round, %.1f MB at the end, %.1f MB at "
              "the peak; less the raster cache (%.1f MB at the end): %.1f, %.1f, %.1f MB\n",
              f.levels, f.won, f.warmResident / 1048576.0, f.endResident / 1048576.0, f.peakResident / 1048576.0,
              f.cacheBytes / 1048576.0, f.warm / 1048576.0, f.end / 1048576.0, f.peak / 1048576.0);
  return f;
}

// The short run: a small screen keeps it quick; the slow run plays on the phone screen.
TEST(Soak, AFewRoundsOfLevelsHoldMemoryFlat) {
  SoakFigures f = soak(3, 2, "480x800");
  EXPECT_EQ(f.won, f.levels);
  if (fp::test::kUnderAddressSanitizer) GTEST_SKIP() << "resident memory is not measurable under AddressSanitizer";
  EXPECT_LT(double(f.end), double(f.warm) + 2.0 * 1048576) << "memory grew by " << (double(f.end) - f.warm) / 1048576 << " MB";
}

TEST(SlowSoak, FiveRoundsOfEveryLevelHoldMemoryFlat) {
  SoakFigures f = soak(5, 1000, "1080x1920");
  EXPECT_EQ(f.won, f.levels);
  if (fp::test::kUnderAddressSanitizer) GTEST_SKIP() << "resident memory is not measurable under AddressSanitizer";
  EXPECT_LT(double(f.end), double(f.warm) + 4.0 * 1048576) << "memory grew by " << (double(f.end) - f.warm) / 1048576 << " MB";
}

}  // namespace
