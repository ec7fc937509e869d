/*
 * Saves a drawn frame as PNG and compares it with the frame through two decoders: cairo, and the
 * game's own Texture. Both round trips draw the same sprite at the same place, so one probe table
 * serves them. Probes count y upwards, while the PNG's rows run from the top, and pngPixel
 * converts between the two. The remaining tests cover input and paths that must fail.
 */
#include <fstream>
#include <iterator>
#include <vector>

#include <cairo.h>

#include "RenderTestSupport.h"
#include "platform/render/Texture.h"

namespace fp {
namespace {

using namespace render_test;

// The sprite covers x 60 to 160 and y 40 to 120, with its quadrants meeting at (110, 80). The
// first four probes lie well inside one quadrant each, and (20, 20) is background.
const Probe kQuadrantProbes[] = {
    {70, 50, kRed}, {150, 50, kGreen}, {70, 110, kBlue}, {150, 110, kYellow}, {20, 20, kBlack}};

// Read back by another decoder than the game's (premultiplied ARGB; the probes are opaque).
Color pngPixel(cairo_surface_t* image, int x, int y) {
  // In a 160-high image, y = 50 is row 109 from the top.
  const int h = cairo_image_surface_get_height(image);
  const auto* row = cairo_image_surface_get_data(image) + (h - 1 - y) * cairo_image_surface_get_stride(image);
  // Cairo stores a pixel as one 32-bit word in native byte order, so it is read whole and split by
  // shifts, which works on any endianness.
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  return {(p >> 16 & 0xff) / 255.0f, (p >> 8 & 0xff) / 255.0f, (p & 0xff) / 255.0f, (p >> 24) / 255.0f};
}

TEST(SavePng, WritesAPngThatReadsBackWithTheSameColours) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 160);
  frame->drawSprite(*sprite, Affine2D::translation({60, 40}), sprite->nativeSize(), {0, 0});
  const std::string path = testing::TempDir() + "/render_save_test.png";
  ASSERT_TRUE(frame->savePng(path));

  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  // Cairo returns a surface object even when reading fails, so the status has to be checked and
  // not the pointer.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 200);
  EXPECT_EQ(cairo_image_surface_get_height(image), 160);
  for (const Probe& p : kQuadrantProbes) {
    EXPECT_TRUE(near(pngPixel(image, p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
    EXPECT_TRUE(near(frame->readPixel(p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
  }
  cairo_surface_destroy(image);
}

TEST(SavePng, FrameDecodedAsTextureDrawsTheSamePixels) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 160);
  frame->drawSprite(*sprite, Affine2D::translation({60, 40}), sprite->nativeSize(), {0, 0});
  const std::string path = testing::TempDir() + "/render_texture_test.png";
  ASSERT_TRUE(frame->savePng(path));
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};

  std::string error;
  auto texture = Texture::fromEncoded(bytes, &error);
  ASSERT_TRUE(texture) << error;
  EXPECT_EQ(texture->width(), 200);
  EXPECT_EQ(texture->height(), 160);
  auto copy = blackFrame(200, 160);
  // Drawn at its own size from the origin, one texture pixel lands on one frame pixel, so the
  // probes need no adjusting.
  copy->drawTexture(*texture, Affine2D::identity(), {200, 160}, {0, 0});
  for (const Probe& p : kQuadrantProbes)
    EXPECT_TRUE(near(copy->readPixel(p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
}

// Both ways of making a texture must refuse bad bytes: fromEncoded because no decoder recognises
// them, fromPixels because their count doesn't fit the stated size.
TEST(Texture, RejectsBytesThatAreNotAnImage) {
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::string error;
  EXPECT_FALSE(Texture::fromEncoded(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::fromPixels(2, 2, junk, &error));  // 12 bytes is not 2 x 2 x 4
}

// The folder doesn't exist, so the file cannot be created, and savePng must report that through
// its result.
TEST(SavePng, UnwritablePathReportsFailure) {
  auto frame = blackFrame(10, 10);
  EXPECT_FALSE(frame->savePng("/nonexistent-dir/frame.png"));
}

}  // namespace
}  // namespace fp
