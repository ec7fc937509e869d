// Quitting while cross-promotion downloads still drip from a slow server: the game exits at once.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "tools/promo/PromoServer.h"

namespace {

TEST(PromoQuit, DownloadsStillRunningDoNotHoldUpTheExit) {
  promo::PromoServer server(FP_SOURCE_DIR "/tools/promo/sample");
  ASSERT_TRUE(server.start());
  server.setMisbehaviour(promo::Misbehaviour::Slow);
  server.setSlowDripInterval(std::chrono::milliseconds(500));
  server.setSlowDripBytes(1000);  // the switch text alone would take over eight minutes
  const auto dir = std::filesystem::temp_directory_path() / ("fp_promo_quit_" + std::to_string(::getpid()));
  // Driven through standard input, so that the game is told to quit only once its request has
  // reached the server: a run of frames alone can end before the network thread has asked.
  const std::string cmd = std::string(FP_FOURPATHS_BIN) + " --headless --script - --level 1 --data-dir " +
                          dir.string() + " --promo-base " + server.base() + " >/dev/null 2>&1";
  FILE* game = popen(cmd.c_str(), "w");
  ASSERT_NE(game, nullptr);
  std::fputs("{\"cmd\": \"frames\", \"n\": 1}\n", game);
  std::fflush(game);
  const auto asking = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (server.requestCount("/CPCalling.txt") < 1 && std::chrono::steady_clock::now() < asking)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(server.requestCount("/CPCalling.txt"), 1) << "the game never asked, so nothing was in flight";
  std::fputs("{\"cmd\": \"frames\", \"n\": 29}\n", game);
  const auto t0 = std::chrono::steady_clock::now();
  const int status = pclose(game);  // the end of the script: the game quits
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(status, 0);
  // A hang check, not a speed goal: the download alone would hold for minutes.
  EXPECT_LT(took, std::chrono::seconds(10));
  std::filesystem::remove_all(dir);
}

}  // namespace
