// A headless game that reads no frame never loads the SVG library and the two dozen libraries
// it brings; the first frame read loads it. Quitting waits for a load begun ahead on another
// thread before the process's exit handlers run.
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Runtime.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SvgLibrary.h"
#include "support/RuleLevel.h"

namespace {

using fp::test::RuleLevel;

// The first mapped shared object whose path contains one of fragments, or empty.
std::string mappedOf(std::initializer_list<const char*> fragments) {
  struct Search {
    std::initializer_list<const char*> fragments;
    std::string found;
  } search{fragments, {}};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        for (const char* f : s->fragments)
          if (s->found.empty() && info->dlpi_name && std::strstr(info->dlpi_name, f)) s->found = info->dlpi_name;
        return 0;
      },
      &search);
  return search.found;
}

void fail(int code, const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::exit(code);
}

// Plays a level without reading a frame, then reads one; exits 0 when the SVG stack was mapped
// only for the frame read.
void playThenRead() {
  const auto svgStack = {"librsvg", "libcairo", "libpango", "libxml2", "libfontconfig"};
  {
    RuleLevel w("walkers", RuleLevel::Setup().onScreen("480x800").drawn(false).settle(12));
    w.drag({{-350, -560}, {-350, 560}});
    w.seconds(1.0);
    if (const std::string lib = mappedOf(svgStack); !lib.empty()) fail(2, "a game that read no frame mapped " + lib);
    const auto shot = std::filesystem::temp_directory_path() / "svg-library-load.png";
    if (!w.engine().system<fp::RenderSystem>()->saveScreenshot(shot.string())) fail(3, "no screenshot");
    std::filesystem::remove(shot);
  }
  if (mappedOf({"librsvg"}).empty()) fail(4, "the screenshot did not map librsvg: the probe sees nothing");
  std::exit(0);
}

TEST(SvgLibraryLoad, AHeadlessGameThatReadsNoFrameNeverMapsIt) {
  // A fresh process: other tests of this program have drawn frames already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(playThenRead(), ::testing::ExitedWithCode(0), "");
}

// A game that quits while the SVG library loads on its own thread (a window starts that load
// after its first present) waits for the load as it goes: a stand-in library's 300 ms set-up
// registers an exit handler as it begins, and that handler must run after the set-up, not under it.
void quitDuringThePreload(const std::string& dataDir) {
  fp::SvgLibraryFiles files;
  files.rsvg = FP_SLOW_START_LIBRARY;
  fp::SvgLibrary::useLibraryFiles(files);
  {
    app::Options options;
    options.headless = true;
    options.frames = 1;
    options.online = false;
    options.dataDir = dataDir;
    app::Runtime runtime(options);
    std::string error;
    if (!runtime.start(&error)) fail(2, "the game did not start: " + error);
    fp::SvgLibrary::preloadInBackground();
  }
  std::exit(0);
}

TEST(SvgLibraryLoad, AGameThatQuitsDuringThePreloadWaitsForItBeforeExitHandlersRun) {
  const auto dir = std::filesystem::temp_directory_path() / "fourpaths-svg-preload-quit";
  std::filesystem::remove_all(dir);
  const auto marker = std::filesystem::temp_directory_path() / "fourpaths-svg-preload-quit-marker";
  std::filesystem::remove(marker);
  setenv("FP_SLOW_START_MARKER", marker.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(quitDuringThePreload(dir.string()), ::testing::ExitedWithCode(0), "");
  unsetenv("FP_SLOW_START_MARKER");
  std::ifstream in(marker);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"constructed", "exit-handler"}))
      << "the library's exit handler ran under its set-up";
  std::filesystem::remove(marker);
}

}  // namespace
