/*
 * Checks that a large raster is kept on disk, read back by a later sprite with the same content
 * hash, rejected when its bytes are damaged and deleted once the folder outgrows its budget. The
 * fixture installs a cache on its own folder as the shared one before it first rasterises, so that
 * call writes the file which the tests then replace, damage or age. Tests call quadrants() again
 * for a new sprite of the same art, which looks up the same file.
 */
#include "platform/render/RasterDiskCache.h"

#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

using namespace render_test;

constexpr int kSide = 600;  // big enough to be kept on disk

// Copies w * 4 bytes from each row and skips whatever padding the pitch adds, so surfaces with
// different pitches compare equal when their pixels match. At 600 x 600 that is 2400 bytes a row
// and 1,440,000 in all.
std::vector<std::uint8_t> pixelsOf(const SDL_Surface& s) {
  std::vector<std::uint8_t> out;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch);
    out.insert(out.end(), row, row + size_t(s.w) * 4);
  }
  return out;
}

class RasterDiskCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useDummyVideo();
    // The process id keeps test programs running at the same time out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("fp_rasters_" + std::to_string(::getpid()));
    // Ids are reused, and a file left by an earlier process would be read in place of the raster
    // that must be made here.
    std::filesystem::remove_all(dir);
    cache = std::make_shared<RasterDiskCache>(dir);
    RasterDiskCache::setShared(cache);
    sprite = quadrants();
    ASSERT_TRUE(sprite);
    fresh = pixelsOf(*sprite->rasterise(kSide, kSide));  // made and written
    file = cache->fileFor(sprite->contentHash(), kSide, kSide);
  }
  void TearDown() override {
    // The shared cache outlives the fixture, so it is unset or later tests would go on using this
    // folder.
    RasterDiskCache::setShared(nullptr);
    std::filesystem::remove_all(dir);
  }

  std::filesystem::path dir;
  std::shared_ptr<RasterDiskCache> cache;
  std::shared_ptr<Sprite> sprite;
  std::vector<std::uint8_t> fresh;
  std::filesystem::path file;
};

TEST_F(RasterDiskCacheTest, ALaterRunReadsTheRasterItWroteAndSmallRastersAreNotKept) {
  ASSERT_TRUE(std::filesystem::exists(file));
  // A new sprite of the same art (a later run) takes what the file holds: a valid file with other
  // pixels shows it was read, not rasterised again.
  SurfacePtr red = render_detail::makeSurface(kSide, kSide);
  SDL_FillRect(red.get(), nullptr, 0xffff0000u);
  ASSERT_TRUE(cache->store(sprite->contentHash(), *red));
  EXPECT_EQ(pixelsOf(*quadrants()->rasterise(kSide, kSide)), pixelsOf(*red));
  // With the red file gone, getting the real art back shows that a missing file leads to
  // rasterising.
  std::filesystem::remove(file);
  EXPECT_EQ(pixelsOf(*quadrants()->rasterise(kSide, kSide)), fresh);  // made, and written again
  EXPECT_TRUE(std::filesystem::exists(file));
  // Other art, or another size, is another file.
  EXPECT_FALSE(cache->load(sprite->contentHash() ^ 1, kSide, kSide));
  EXPECT_FALSE(cache->load(sprite->contentHash(), kSide, kSide + 1));
  (void)sprite->rasterise(100, 80);
  EXPECT_FALSE(std::filesystem::exists(cache->fileFor(sprite->contentHash(), 100, 80)));
}

TEST_F(RasterDiskCacheTest, DamagedOrStaleFilesAreIgnoredAndRewritten) {
  // The undamaged bytes are read once, so each case starts from them and not from the previous
  // case's file.
  const auto good = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
  }();
  // The cases change bytes at offsets up to 24, which must exist.
  ASSERT_GT(good.size(), 40u);
  struct Case {
    const char* name;
    std::function<void(std::vector<char>&)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::vector<char>& b) { b.clear(); }},
      {"one byte short", [](std::vector<char>& b) { b.pop_back(); }},
      {"one byte more", [](std::vector<char>& b) { b.push_back(0); }},
      {"a pixel changed", [](std::vector<char>& b) { b[b.size() / 2] ^= 0x10; }},
      {"another magic", [](std::vector<char>& b) { b[0] = 'X'; }},
      {"another version", [](std::vector<char>& b) { b[8] ^= 1; }},
      {"header of another width", [](std::vector<char>& b) { b[16] ^= 1; }},
      {"header of other art", [](std::vector<char>& b) { b[24] ^= 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<char> bytes = good;
    c.damage(bytes);
    {
      // The inner scope closes the stream, so all bytes are in the file before load opens it.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    // The direct load comes first, because the rasterise call below replaces the bad file with a
    // good one.
    EXPECT_FALSE(cache->load(sprite->contentHash(), kSide, kSide));
    EXPECT_EQ(pixelsOf(*quadrants()->rasterise(kSide, kSide)), fresh);  // made again...
    SurfacePtr back = cache->load(sprite->contentHash(), kSide, kSide);  // ...and written over the bad file
    ASSERT_TRUE(back);
    EXPECT_EQ(pixelsOf(*back), fresh);
  }
}

TEST_F(RasterDiskCacheTest, TheFolderStaysWithinItsBudgetOldestFirst) {
  const std::uintmax_t one = std::filesystem::file_size(file);
  // Room for one file of this size but not two: the second raster, 600 x 610, has under 2% more
  // pixels.
  RasterDiskCache small(dir, one + one / 2);
  // An hour's difference settles which file is oldest, even if both writes would get the same
  // timestamp.
  std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) - std::chrono::hours(1));
  ASSERT_TRUE(small.store(sprite->contentHash(), *sprite->rasterise(kSide, kSide + 10)));
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(small.load(sprite->contentHash(), kSide, kSide + 10));
}

}  // namespace
}  // namespace fp
