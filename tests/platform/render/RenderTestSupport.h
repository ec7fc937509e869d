#pragma once
// Shared helpers for the render tests: a headless frame, colour probes and test data paths.
#include <gtest/gtest.h>

#include <link.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace fp {

inline std::ostream& operator<<(std::ostream& out, const Color& c) {
  return out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

namespace render_test {

inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};
inline constexpr Color kBlue{0, 0, 1, 1};
inline constexpr Color kYellow{1, 1, 0, 1};

/// Uses the dummy video driver unless the caller chose one, so tests never need a display.
/// Whether a shared object whose path contains fragment is mapped into this process.
inline bool mapped(const char* fragment) {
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

/// Ends a death test's child with code, saying why on stderr.
[[noreturn]] inline void fail(int code, const char* why) {
  std::fprintf(stderr, "%s\n", why);
  std::exit(code);
}

inline void useDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

inline std::string dataPath(const std::string& name) { return std::string(FP_TEST_DATA) + "/render/" + name; }

/// A headless frame cleared to black.
inline std::unique_ptr<Renderer> blackFrame(int width, int height) {
  useDummyVideo();
  auto r = Renderer::createHeadless(width, height);
  if (r) r->beginFrame(kBlack);
  return r;
}

/// The four-quadrant test sprite (100 x 80: red bottom-left, green bottom-right, blue top-left, yellow top-right).
inline std::shared_ptr<Sprite> quadrants() {
  std::string error;
  auto s = Sprite::loadFile(dataPath("quadrants.svg"), &error);
  EXPECT_TRUE(s) << error;
  return s;
}

/// Colours within tolerance per channel (8-bit rounding and blending leave a little slack).
inline ::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.02f) {
  const bool ok = std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
                  std::fabs(actual.b - expected.b) <= tolerance && std::fabs(actual.a - expected.a) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

/// True when the pixel differs visibly from black.
inline bool lit(const Renderer& r, int x, int y) {
  const Color c = r.readPixel(x, y);
  return c.r + c.g + c.b > 0.1f;
}

/// One expected colour at one logical pixel.
struct Probe {
  int x, y;
  Color color;
};

}  // namespace render_test
}  // namespace fp
