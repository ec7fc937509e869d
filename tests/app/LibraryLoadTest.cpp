// The SVG and text libraries are loaded on first use: a headless game that reads no frame never maps
// the SVG library and the two dozen libraries it brings, one that shows no text never maps the text
// library, and the program itself needs neither. Quitting waits for a load begun ahead on another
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
#include "platform/render/TtfLibrary.h"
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

// Runs a headless game for a frame: 0 when it started.
int startAndQuit(const std::string& dataDir, void (*preload)()) {
  app::Options options;
  options.headless = true;
  options.frames = 1;
  options.online = false;
  options.dataDir = dataDir;
  app::Runtime runtime(options);
  std::string error;
  if (!runtime.start(&error)) fail(2, "the game did not start: " + error);
  preload();
  return 0;
}

// A game that quits while a library loads on its own thread (a window starts those loads after
// its first present) waits for the load as it goes: a stand-in library's 300 ms set-up registers an
// exit handler as it begins, and that handler must run after the set-up, not under it.
TEST(LibraryPreload, AGameThatQuitsDuringAPreloadWaitsForItBeforeExitHandlersRun) {
  struct Case {
    const char* name;
    void (*useSlowLibrary)();
    void (*preload)();
  };
  const Case cases[] = {
      {"SVG",
       [] {
         fp::SvgLibraryFiles files;
         files.rsvg = FP_SLOW_START_LIBRARY;
         fp::SvgLibrary::useLibraryFiles(files);
       },
       fp::SvgLibrary::preloadInBackground},
      {"text", [] { fp::TtfLibrary::useLibraryFile(FP_SLOW_START_LIBRARY); }, fp::TtfLibrary::preloadInBackground},
  };
  const auto dir = std::filesystem::temp_directory_path() / "fourpaths-library-preload-quit";
  const auto marker = std::filesystem::temp_directory_path() / "fourpaths-library-preload-quit-marker";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::filesystem::remove(marker);
    setenv("FP_SLOW_START_MARKER", marker.c_str(), 1);
    EXPECT_EXIT(
        {
          c.useSlowLibrary();
          std::exit(startAndQuit(dir.string(), c.preload));
        },
        ::testing::ExitedWithCode(0), "");
    unsetenv("FP_SLOW_START_MARKER");
    std::ifstream in(marker);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"constructed", "exit-handler"}))
        << "the library's exit handler ran under its set-up";
  }
  std::filesystem::remove(marker);
}

// Runs the menu headless without reading a frame, then reads one; exits 0 when the text library
// (and what it brings) was mapped only for the frame read.
void menuThenRead(const std::string& dataDir) {
  const auto textStack = {"libSDL2_ttf", "libfreetype", "libharfbuzz"};
  {
    app::Options options;
    options.headless = true;
    options.online = false;
    options.screen = "480x800";
    options.dataDir = dataDir;
    app::Runtime runtime(options);
    std::string error;
    if (!runtime.start(&error)) fail(2, "the game did not start: " + error);
    for (int frame = 0; frame < 200; ++frame) runtime.step();  // to the menu, with its labels
    if (const std::string lib = mappedOf(textStack); !lib.empty()) fail(3, "a game that showed no text mapped " + lib);
    const auto shot = std::filesystem::path(dataDir) / "menu.png";
    if (!runtime.engine().system<fp::RenderSystem>()->saveScreenshot(shot.string())) fail(4, "no screenshot");
  }
  if (mappedOf({"libSDL2_ttf"}).empty()) fail(5, "the menu's labels did not map the text library: the probe sees nothing");
  std::exit(0);
}

TEST(TtfLibraryLoad, AHeadlessGameThatShowsNoTextNeverMapsIt) {
  const auto dir = std::filesystem::temp_directory_path() / "fourpaths-ttf-library-load";
  std::filesystem::remove_all(dir);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(menuThenRead(dir.string()), ::testing::ExitedWithCode(0), "");
  std::filesystem::remove_all(dir);
}

// The program's own list of libraries, by the loader's account (it lists them and exits).
TEST(LibraryLoad, TheProgramLoadsNoneOfTheLibrariesItOpensOnFirstUse) {
  std::string listed;
  if (FILE* p = popen((std::string("LD_TRACE_LOADED_OBJECTS=1 ") + FP_FOURPATHS_BIN).c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) listed += buf;
    pclose(p);
  }
  ASSERT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << "the loader listed nothing:\n" << listed;
  for (const char* lib : {"libSDL2_ttf", "libfreetype", "libharfbuzz", "librsvg", "libcairo", "libSDL2_mixer"})
    EXPECT_EQ(listed.find(lib), std::string::npos) << lib << " is loaded with the program:\n" << listed;
}

}  // namespace
