// A headless game that reads no frame never loads the SVG library and the two dozen libraries
// it brings; the first frame read loads it.
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/render/RenderSystem.h"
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

}  // namespace
