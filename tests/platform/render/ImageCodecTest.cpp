// Pictures read through libpng and libjpeg, frames written as PNG: every colour type the content can
// hold, a lossless round trip at every compression setting, and damaged files as clear errors.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderTestSupport.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

using render_test::dataPath;

// A file that cannot be opened gives an empty vector, which the decoder then reports as an error.
std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The pixel at (x, y), y down, as 0xAARRGGBB.
std::uint32_t at(const SDL_Surface& s, int x, int y) {
  // The pitch is in bytes and a row may be padded, so the row step is pitch / 4 pixels rather than
  // the width.
  return static_cast<const std::uint32_t*>(s.pixels)[std::size_t(y) * std::size_t(s.pitch / 4) + std::size_t(x)];
}

// Goes through at() row by row, which leaves row padding out: surfaces with different pitches
// still compare equal.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface& s) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) out.push_back(at(s, x, y));
  return out;
}

// Compares the four 8-bit channels one at a time, since a difference of the packed values would
// weigh the top channel far above the lowest. With tolerance 3, 0xff1e1ec8 matches 0xff2021c8: the
// channels differ by 0, 2, 3 and 0.
bool channelsNear(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(int(a >> shift & 0xff) - int(b >> shift & 0xff)) > tolerance) return false;
  return true;
}

TEST(ImageCodec, EveryKindOfPictureTheContentCanHoldDecodesToItsColours) {
  struct Probe {
    int x, y;
    std::uint32_t argb;
  };
  struct Case {
    const char* file;
    int w, h;
    std::vector<Probe> probes;
    // Largest difference allowed per channel; the PNG cases keep 0 and must match exactly.
    int tolerance = 0;  // JPEG is lossy
  };
  const std::vector<Case> cases{
      {"palette-2x2.png", 2, 2, {{0, 0, 0xffff0000}, {1, 0, 0xff00ff00}, {0, 1, 0xff0000ff}}},
      {"grey-2x1.png", 2, 1, {{0, 0, 0xff000000}, {1, 0, 0xffffffff}}},
      {"grey-alpha-2x1.png", 2, 1, {{0, 0, 0xff808080}, {1, 0, 0x80ffffff}}},
      {"rgba16-2x1.png", 2, 1, {{0, 0, 0xffff8000}}},
      {"grey16-1x2.png", 1, 2, {{0, 0, 0xff404040}, {0, 1, 0xffc0c0c0}}},
      {"blue-16x16.jpg", 16, 16, {{0, 0, 0xff1e1ec8}, {15, 15, 0xff1e1ec8}}, 3},
      {"grey-8x8.jpg", 8, 8, {{0, 0, 0xff808080}, {7, 7, 0xff808080}}, 2},
  };
  for (const Case& c : cases) {
    std::string error;
    SurfacePtr s = render_detail::decodeImage(readFile(dataPath(std::string("images/") + c.file)), error);
    ASSERT_TRUE(s) << c.file << ": " << error;
    // at() reads raw 32-bit words, so the probes below mean something only in this one format.
    EXPECT_EQ(s->format->format, render_detail::kPixelFormat) << c.file;
    EXPECT_EQ(s->w, c.w) << c.file;
    EXPECT_EQ(s->h, c.h) << c.file;
    for (const Probe& p : c.probes)
      EXPECT_TRUE(channelsNear(at(*s, p.x, p.y), p.argb, c.tolerance))
          << c.file << " at " << p.x << "," << p.y << ": " << std::hex << at(*s, p.x, p.y) << " not " << p.argb;
  }
  // The clear palette entry and the clear 16-bit pixel stay clear.
  std::string error;
  // Only alpha is compared, as a fully clear pixel's colour does not show. The loop above has
  // already asserted that both files decode, and the temporary surface lives until the end of the
  // full expression.
  EXPECT_EQ(at(*render_detail::decodeImage(readFile(dataPath("images/palette-2x2.png")), error), 1, 1) >> 24, 0u);
  EXPECT_EQ(at(*render_detail::decodeImage(readFile(dataPath("images/rgba16-2x1.png")), error), 1, 0) >> 24, 0u);
}

// Gives each test a frame of its own and a path to write it to; TearDown removes whatever was
// written there.
class PngRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every byte value in every channel, soft edges included: what a frame can hold.
    frame = render_detail::makeSurface(173, 61);
    // A fixed seed, so each run tests the same pixels and a failure can be repeated.
    std::mt19937 random(7);
    auto* px = static_cast<std::uint32_t*>(frame->pixels);
    // Every third pixel is one opaque colour; the others are random in all four channels, alpha
    // included. The flat index relies on rows following each other without padding.
    for (int i = 0; i < frame->w * frame->h; ++i) px[i] = i % 3 == 0 ? 0xff336699u : std::uint32_t(random());
    // One file per test and process: the suite's tests may run at once.
    path = (std::filesystem::path(testing::TempDir()) /
            ("codec_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png"))
               .string();
  }
  // Removing a file that does not exist is no error, which the test of failed writes needs.
  void TearDown() override { std::filesystem::remove(path); }
  SurfacePtr frame;
  std::string path;
};

TEST_F(PngRoundTrip, EveryCompressionSettingGivesBackTheSamePixels) {
  // The first entry takes the defaults; the others give a zlib level, then a filter mask. Level 0
  // stores the data uncompressed, 9 compresses hardest.
  const std::vector<render_detail::PngWriteOptions> settings{{}, {0, 0x08}, {6, 0}, {9, 0xf8}, {1, 0x20}};
  for (const auto& o : settings) {
    std::string error;
    ASSERT_TRUE(render_detail::writePng(*frame, path, error, o)) << error;
    SurfacePtr back = render_detail::decodeImage(readFile(path), error);
    ASSERT_TRUE(back) << "level " << o.zlibLevel << ": " << error;
    // Exact equality also holds for pixels of low alpha, so premultiplying on the way out or in
    // would lose colour bits and fail here.
    EXPECT_EQ(pixelsOf(*back), pixelsOf(*frame)) << "level " << o.zlibLevel << " filters " << o.filters;
  }
}

TEST_F(PngRoundTrip, AnotherDecoderReadsTheSamePixels) {
  // An opaque frame: that decoder hands back premultiplied pixels, equal to ours only where opaque.
  auto* px = static_cast<std::uint32_t*>(frame->pixels);
  // With alpha at 255, premultiplied and straight colour are the same number.
  for (int i = 0; i < frame->w * frame->h; ++i) px[i] |= 0xff000000u;
  std::string error;
  ASSERT_TRUE(render_detail::writePng(*frame, path, error)) << error;
  cairo_surface_t* other = cairo_image_surface_create_from_png(path.c_str());
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked
  // for.
  ASSERT_EQ(cairo_surface_status(other), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(other), frame->w);
  ASSERT_EQ(cairo_image_surface_get_height(other), frame->h);
  const auto* data = cairo_image_surface_get_data(other);
  const int stride = cairo_image_surface_get_stride(other);
  // Counted rather than asserted per pixel, so a bad file gives one failure with a total instead
  // of up to 10553 messages.
  int differing = 0;
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x)
      differing +=
          reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride))[x] != at(*frame, x, y);
  EXPECT_EQ(differing, 0);
  cairo_surface_destroy(other);
}

TEST_F(PngRoundTrip, AFileThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
  std::string error;
  EXPECT_FALSE(render_detail::writePng(*frame, "/nonexistent-dir/frame.png", error));
  EXPECT_FALSE(error.empty());
  // A picture that fails part way (here: a frame wider than a PNG row may be) leaves no file.
  SurfacePtr huge = render_detail::makeSurface(1 << 20, 1);
  // 1 << 20 is 1048576 pixels, above libpng's default width limit of 1000000. The surface itself
  // must exist, so that the refusal comes from writing it.
  ASSERT_TRUE(huge);
  // Emptied so that the check below proves the second call set its own message.
  error.clear();
  EXPECT_FALSE(render_detail::writePng(*huge, path, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(std::filesystem::exists(path)) << "half a picture was left behind";
}

TEST(ImageCodec, DamagedOrCutShortPicturesAreClearErrors) {
  const std::vector<std::uint8_t> png = readFile(dataPath("images/palette-2x2.png"));
  const std::vector<std::uint8_t> jpg = readFile(dataPath("images/noise-64x64.jpg"));
  // The cuts below count from both ends, up to 25 bytes back in the PNG and 1000 in the JPEG;
  // these sizes keep them inside the files.
  ASSERT_GT(png.size(), 60u);
  ASSERT_GT(jpg.size(), 4000u);
  std::string whole;
  // The uncut JPEG must decode first, or the cut ones could fail for another reason.
  ASSERT_TRUE(render_detail::decodeImage(jpg, whole)) << whole;
  std::vector<std::uint8_t> pngBadCrc = png;
  // A PNG ends with a 12-byte end chunk, preceded by the last data chunk's 4-byte checksum, so 20
  // from the end is before both. XOR with a non-zero value is certain to change the byte.
  pngBadCrc[pngBadCrc.size() - 20] ^= 0x5a;  // inside the picture data: its checksum no longer matches
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // Text the error must contain, so that the message names the right format.
    const char* says;
  };
  const std::vector<Case> cases{
      {"nothing", {}, "not a PNG or JPEG"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a PNG or JPEG"},
      {"a PNG signature alone", {png.begin(), png.begin() + 8}, "PNG"},
      {"a PNG cut in its data", {png.begin(), png.end() - 25}, "PNG"},
      {"a PNG with a damaged chunk", pngBadCrc, "PNG"},
      {"a JPEG cut after its header", {jpg.begin(), jpg.begin() + 200}, "JPEG"},
      {"a JPEG cut in its picture data", {jpg.begin(), jpg.end() - 1000}, "JPEG"},
  };
  for (const Case& c : cases) {
    std::string error;
    // For data that ends early, libjpeg by default only warns and fills in the rest of the
    // picture, so the cut JPEG fails only if the decoder treats that as an error.
    EXPECT_FALSE(render_detail::decodeImage(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace fp
