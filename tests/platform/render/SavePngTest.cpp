#include <SDL_image.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/Texture.h"

namespace fp {
namespace {

using namespace render_test;

const Probe kQuadrantProbes[] = {{70, 50, kRed}, {150, 50, kGreen}, {70, 110, kBlue}, {150, 110, kYellow},
                                 {20, 20, kBlack}};

Color pngPixel(SDL_Surface* image, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* row = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch;
  const Color c{row[x * 4] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4 + 2] / 255.0f, row[x * 4 + 3] / 255.0f};
  SDL_FreeSurface(rgba);
  return c;
}

TEST(SavePng, WritesAPngThatReadsBackWithTheSameColours) {
  auto sprite = quadrants();
  auto frame = blackFrame(200, 160);
  frame->drawSprite(*sprite, Affine2D::translation({60, 40}), sprite->nativeSize(), {0, 0});
  const std::string path = testing::TempDir() + "/render_save_test.png";
  ASSERT_TRUE(frame->savePng(path));

  SDL_Surface* image = IMG_Load(path.c_str());
  ASSERT_NE(image, nullptr) << IMG_GetError();
  EXPECT_EQ(image->w, 200);
  EXPECT_EQ(image->h, 160);
  for (const Probe& p : kQuadrantProbes) {
    EXPECT_TRUE(near(pngPixel(image, p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
    EXPECT_TRUE(near(frame->readPixel(p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
  }
  SDL_FreeSurface(image);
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
  copy->drawTexture(*texture, Affine2D::identity(), {200, 160}, {0, 0});
  for (const Probe& p : kQuadrantProbes)
    EXPECT_TRUE(near(copy->readPixel(p.x, p.y), p.color)) << "at " << p.x << "," << p.y;
}

TEST(Texture, RejectsBytesThatAreNotAnImage) {
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::string error;
  EXPECT_FALSE(Texture::fromEncoded(junk, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::fromPixels(2, 2, junk, &error));  // 12 bytes is not 2 x 2 x 4
}

TEST(SavePng, UnwritablePathReportsFailure) {
  auto frame = blackFrame(10, 10);
  EXPECT_FALSE(frame->savePng("/nonexistent-dir/frame.png"));
}

}  // namespace
}  // namespace fp
