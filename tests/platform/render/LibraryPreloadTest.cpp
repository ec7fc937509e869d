// A window loads the SVG and text libraries ahead, each on a thread of its own: once per process,
// joined by awaitPreload, and waited for by a process that exits under the load. Fresh processes:
// other tests have loaded both.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/TtfLibrary.h"

namespace fp {
namespace {

using namespace render_test;

struct Library {
  const char* name;
  const char* file;  // a fragment of the mapped file's path
  void (*preload)();
  void (*await)();
  bool (*serves)();
  void (*useSlowLibrary)();  // a stand-in whose set-up takes 300 ms
};

const Library kLibraries[] = {
    {"SVG", "librsvg", SvgLibrary::preloadInBackground, SvgLibrary::awaitPreload,
     [] {
       std::string error;
       return SvgLibrary::get(error) != nullptr;
     },
     [] {
       SvgLibraryFiles files;
       files.rsvg = FP_SLOW_START_LIBRARY;
       SvgLibrary::useLibraryFiles(files);
     }},
    {"text", "libSDL2_ttf", TtfLibrary::preloadInBackground, TtfLibrary::awaitPreload,
     [] {
       std::string error;
       return TtfLibrary::get(error) != nullptr;
     },
     [] { TtfLibrary::useLibraryFile(FP_SLOW_START_LIBRARY); }},
};

TEST(LibraryPreload, LoadsTheLibraryOnItsOwnThreadOncePerProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Library& lib : kLibraries) {
    SCOPED_TRACE(lib.name);
    EXPECT_EXIT(
        {
          if (mapped(lib.file)) fail(2, "mapped before the preload");
          lib.preload();
          lib.preload();  // once per process
          lib.await();
          lib.await();  // nothing left to wait for
          if (!mapped(lib.file)) fail(3, "the preload did not load the library");
          if (!lib.serves()) fail(4, "the preloaded library does not serve");
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

TEST(LibraryPreload, AProcessThatExitsDuringThePreloadWaitsForTheLoadToFinish) {
  // Tearing the process down under a library's set-up on another thread can crash it.
  const auto marker = std::filesystem::temp_directory_path() / "library-preload-marker";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Library& lib : kLibraries) {
    SCOPED_TRACE(lib.name);
    std::filesystem::remove(marker);
    setenv("FP_SLOW_START_MARKER", marker.c_str(), 1);
    EXPECT_EXIT(
        {
          lib.useSlowLibrary();
          lib.preload();
          std::exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    unsetenv("FP_SLOW_START_MARKER");
    // The fallback exit handler runs after those registered later (the library's own may run
    // first): only the set-up's end is certain here. A run's owner joins the load first.
    std::ifstream in(marker);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "constructed"), lines.end())
        << "the process ended under the library's set-up";
  }
  std::filesystem::remove(marker);
}

}  // namespace
}  // namespace fp
