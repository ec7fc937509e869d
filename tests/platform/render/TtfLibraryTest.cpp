// The text library is loaded with the first font, not with the program or its frames, and a
// window's preload loads it on a thread of its own. Fresh processes: other tests opened fonts.
#include <link.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Font.h"
#include "platform/render/TtfLibrary.h"

namespace fp {
namespace {

using namespace render_test;

// Whether a shared object whose path contains fragment is mapped into this process.
bool mapped(const char* fragment) {
  struct Search {
    const char* fragment;
    bool found = false;
  } search{fragment};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::strstr(info->dlpi_name, s->fragment)) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

void fail(int code, const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::exit(code);
}

TEST(TtfLibrary, FramesWithoutTextNeverMapItTheFirstFontDoes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (mapped("libSDL2_ttf")) fail(2, "the text library is mapped before anything was drawn");
        auto frame = blackFrame(200, 160);
        auto sprite = quadrants();
        if (!frame || !sprite) fail(3, "no frame or no sprite");
        frame->drawSprite(*sprite, Affine2D::translation({100, 80}), {100, 80});  // art maps freetype, through cairo
        frame->endFrame();
        if (mapped("libSDL2_ttf")) fail(4, "a frame without text mapped the text library");
        auto font = Font::defaultFont();
        if (!font) fail(5, "no default font");
        if (!mapped("libSDL2_ttf")) fail(6, "the first font did not map the library: the probe sees nothing");
        std::string error;
        if (TtfLibrary::get(error) != &font->library()) fail(7, "a second load of the library");
        if (font->measureLine(24, "Four Paths").x <= 0) fail(8, "the font measures nothing");
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TtfLibrary, APreloadLoadsItOnItsOwnThread) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (mapped("libSDL2_ttf")) fail(2, "the text library is mapped before the preload");
        TtfLibrary::preloadInBackground();
        TtfLibrary::preloadInBackground();  // once per process
        TtfLibrary::awaitPreload();
        TtfLibrary::awaitPreload();  // nothing left to wait for
        if (!mapped("libSDL2_ttf")) fail(3, "the preload did not load the text library");
        std::string error;
        if (!TtfLibrary::get(error)) fail(4, error.c_str());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(TtfLibrary, AProcessThatExitsDuringThePreloadWaitsForTheLoadToFinish) {
  // A library whose set-up takes 300 ms stands in for the text library (and fails for lack of its
  // functions, after the set-up): exiting at once must wait for it.
  const auto marker = std::filesystem::temp_directory_path() / "ttf-preload-marker";
  std::filesystem::remove(marker);
  setenv("FP_SLOW_START_MARKER", marker.c_str(), 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        TtfLibrary::useLibraryFile(FP_SLOW_START_LIBRARY);
        TtfLibrary::preloadInBackground();
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  unsetenv("FP_SLOW_START_MARKER");
  std::ifstream in(marker);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "constructed"), lines.end())
      << "the process ended under the library's set-up";
  std::filesystem::remove(marker);
}

}  // namespace
}  // namespace fp
