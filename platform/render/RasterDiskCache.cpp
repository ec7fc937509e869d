/*
 * Saves finished pixel surfaces as files and gives one back only when its checks pass. Both
 * directions go through fileFor, so within the folder the content hash and size alone decide which
 * file is read or replaced. Storing packs and hashes the rows, writes a temporary file, renames it
 * into place and then trims the folder; loading checks the file size first, then the header, then
 * the pixel hash. No index is held in memory: the folder itself is the state.
 */
#include "platform/render/RasterDiskCache.h"

#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderSupport.h"

namespace fp {
namespace {

constexpr char kMagic[8] = {'F', 'P', 'R', 'A', 'S', 'T', 'E', 'R'};
// load ignores files with any other value, so raise this whenever the header or pixel layout
// changes.
constexpr std::uint32_t kVersion = 1;

// Fixed-size header in front of the rows of pixels (top row first, no padding).
struct Header {
  char magic[8];
  std::uint32_t version;
  std::uint32_t format;
  std::uint32_t width;
  std::uint32_t height;
  std::uint64_t contentHash;
  std::uint64_t pixelHash;
};
// The struct is written and read as raw bytes, and load adds its size to the expected file length,
// so padding or a new field would change the format.
static_assert(sizeof(Header) == 40);

std::shared_ptr<RasterDiskCache>& sharedCache() {
  static std::shared_ptr<RasterDiskCache> cache;
  return cache;
}

// Each step can be undone (xor-shifts and odd multipliers), so different inputs never give the
// same output.
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  h ^= h >> 33;
  return h;
}

// The pixel rows of s, packed.
std::vector<std::uint8_t> packedRows(const SDL_Surface& s) {
  const size_t row = size_t(s.w) * 4;
  std::vector<std::uint8_t> out(row * size_t(s.h));
  for (int y = 0; y < s.h; ++y)
    std::memcpy(out.data() + row * size_t(y), static_cast<const std::uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch),
                row);
  return out;
}

}  // namespace

RasterDiskCache::RasterDiskCache(std::filesystem::path dir, std::uintmax_t budget)
    : dir_(std::move(dir)), budget_(budget) {}

void RasterDiskCache::setShared(std::shared_ptr<RasterDiskCache> cache) { sharedCache() = std::move(cache); }
// The pointer is borrowed: replacing the shared cache may destroy the object behind it, so don't
// hold on to it.
RasterDiskCache* RasterDiskCache::shared() { return sharedCache().get(); }

// Whole groups of 32 bytes feed the lanes, then leftover words and single bytes go straight into
// h. For 45 bytes the lanes take 0 to 31, one word takes 32 to 39 and five steps take 40 to 44.
// Changing any of this makes existing files miss.
std::uint64_t RasterDiskCache::hash(std::span<const std::uint8_t> bytes) {
  // Four independent lanes of 8-byte words, so a full-screen raster hashes in well under a millisecond.
  std::uint64_t lane[4] = {0x9e3779b97f4a7c15ull, 0xbf58476d1ce4e5b9ull, 0x94d049bb133111ebull, 0x2545f4914f6cdd1dull};
  const size_t words = bytes.size() / 8;
  const std::uint8_t* p = bytes.data();
  size_t i = 0;
  for (; i + 4 <= words; i += 4)
    for (int k = 0; k < 4; ++k) {
      std::uint64_t w;
      std::memcpy(&w, p + (i + size_t(k)) * 8, 8);
      lane[k] = (lane[k] ^ w) * 0x100000001b3ull;
      lane[k] = (lane[k] << 29) | (lane[k] >> 35);
    }
  std::uint64_t h = bytes.size();
  for (; i < words; ++i) {
    std::uint64_t w;
    std::memcpy(&w, p + i * 8, 8);
    h = mix(h ^ w);
  }
  for (size_t b = words * 8; b < bytes.size(); ++b) h = mix(h ^ p[b]);
  for (std::uint64_t l : lane) h = mix(h ^ l);
  return h;
}

std::filesystem::path RasterDiskCache::fileFor(std::uint64_t contentHash, int width, int height) const {
  char name[64];
  std::snprintf(name, sizeof name, "%016llx-%dx%d.raster", static_cast<unsigned long long>(contentHash), width, height);
  return dir_ / name;
}

SurfacePtr RasterDiskCache::load(std::uint64_t contentHash, int width, int height) const {
  if (width <= 0 || height <= 0) return nullptr;
  std::ifstream in(fileFor(contentHash, width, height), std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  const size_t row = size_t(width) * 4;
  const size_t pixels = row * size_t(height);
  // Opening at the end makes tellg the file's length. A 512x512 raster must be exactly 40 +
  // 1048576 = 1048616 bytes, which is checked before the pixel buffer is allocated.
  if (std::streamoff(in.tellg()) != std::streamoff(sizeof(Header) + pixels)) return nullptr;
  in.seekg(0);
  Header h{};
  if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return nullptr;
  if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion ||
      h.format != render_detail::kPixelFormat || h.width != std::uint32_t(width) ||
      h.height != std::uint32_t(height) || h.contentHash != contentHash)
    return nullptr;
  std::vector<std::uint8_t> bytes(pixels);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(pixels))) return nullptr;
  if (hash(bytes) != h.pixelHash) return nullptr;  // damaged: make it again
  SurfacePtr s = render_detail::makeSurface(width, height);
  if (!s) return nullptr;
  // Copied row by row because the surface's pitch may exceed the packed row length.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), bytes.data() + row * size_t(y),
                row);
  return s;
}

bool RasterDiskCache::store(std::uint64_t contentHash, const SDL_Surface& raster) const {
  if (raster.format->format != render_detail::kPixelFormat || raster.w <= 0 || raster.h <= 0) return false;
  std::error_code ec;
  // The error is not looked at here: without a folder the stream below fails to open, and the
  // flush test reports it.
  std::filesystem::create_directories(dir_, ec);
  const std::vector<std::uint8_t> bytes = packedRows(raster);
  Header h{};
  std::memcpy(h.magic, kMagic, sizeof kMagic);
  h.version = kVersion;
  h.format = render_detail::kPixelFormat;
  h.width = std::uint32_t(raster.w);
  h.height = std::uint32_t(raster.h);
  h.contentHash = contentHash;
  h.pixelHash = hash(bytes);
  const std::filesystem::path file = fileFor(contentHash, raster.w, raster.h);
  // The temporary file sits in the same folder so the rename stays on one file system, and the
  // process id keeps two processes from writing the same one.
  std::filesystem::path temp = file;
  temp += ".";
  temp += std::to_string(::getpid());
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(temp, ec);
      log::warning(std::string("rasters: cannot write ") + temp.string());
      return false;
    }
  }
  // The stream's scope has ended, so the file is closed before it takes its final name.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  trim();
  return true;
}

void RasterDiskCache::trim() const {
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::uintmax_t size;
  };
  std::vector<Entry> files;
  std::uintmax_t total = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
    // The extension test leaves out temporary files, which another process may still be writing.
    if (!e.is_regular_file(ec) || e.path().extension() != ".raster") continue;
    Entry f{e.path(), e.last_write_time(ec), e.file_size(ec)};
    total += f.size;
    files.push_back(std::move(f));
  }
  if (total <= budget_) return;
  // Oldest write first; loading does not refresh the time. With a 64 MiB budget, eight 1920x1080
  // rasters (8294440 bytes each) fit, and a ninth pushes out one.
  std::sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) { return a.time < b.time; });
  for (const Entry& f : files) {
    if (total <= budget_) break;
    if (std::filesystem::remove(f.path, ec)) total -= f.size;
  }
}

}  // namespace fp
