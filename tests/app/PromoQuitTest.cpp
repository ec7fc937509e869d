// Quitting while cross-promotion downloads still drip from a slow server: the game exits at once.
#include <chrono>
#include <cstdlib>
#include <filesystem>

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
  const std::string cmd = std::string(FP_FOURPATHS_BIN) + " --headless --frames 30 --level 1 --data-dir " +
                          dir.string() + " --promo-base " + server.base() + " >/dev/null 2>&1";
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system(cmd.c_str());
  const auto took = std::chrono::steady_clock::now() - t0;
  EXPECT_EQ(status, 0);
  EXPECT_GE(server.requestCount("/CPCalling.txt"), 1) << "the game never asked, so nothing was in flight";
  // A hang check, not a speed goal: the download alone would hold for minutes.
  EXPECT_LT(took, std::chrono::seconds(10));
  std::filesystem::remove_all(dir);
}

}  // namespace
