#pragma once
// Large sprite rasters kept on disk between runs, so that a start does not rasterise the
// full-screen art again. A file is named by the art's content hash and the raster's size and
// carries a header (size, content hash, a hash of its pixels): a file that is short, damaged or
// for other art is ignored, and the fresh raster is written over it. Files are written to a
// temporary name and renamed, so a reader never sees half of one; the folder is kept under a
// byte budget, the oldest files going first.
//
//   fp::RasterDiskCache::setShared(std::make_shared<fp::RasterDiskCache>(dataDir / "rasters"));
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

#include "platform/render/SurfacePtr.h"

namespace fp {

class RasterDiskCache {
 public:
  /// Rasters smaller than this many pixels are quicker to make than to read.
  static constexpr long kMinPixels = 512L * 512L;
  /// What the folder may hold: a few full-screen rasters at a few sizes.
  static constexpr std::uintmax_t kDefaultBudget = 64ull << 20;

  explicit RasterDiskCache(std::filesystem::path dir, std::uintmax_t budget = kDefaultBudget);

  /// The cache Sprite::rasterise uses (null: none, the default).
  static void setShared(std::shared_ptr<RasterDiskCache> cache);
  [[nodiscard]] static RasterDiskCache* shared();

  /// True for sizes worth a file.
  [[nodiscard]] static bool worthKeeping(int width, int height) { return long(width) * height >= kMinPixels; }
  /// A 64-bit hash of bytes (the art's text, a raster's pixels).
  [[nodiscard]] static std::uint64_t hash(std::span<const std::uint8_t> bytes);

  /// The raster of the art with `contentHash` at width x height, when a sound file holds it; else null.
  [[nodiscard]] SurfacePtr load(std::uint64_t contentHash, int width, int height) const;
  /// Writes the raster for the art; false (nothing left behind) when it cannot.
  bool store(std::uint64_t contentHash, const SDL_Surface& raster) const;
  /// Where the raster of that art and size is kept.
  [[nodiscard]] std::filesystem::path fileFor(std::uint64_t contentHash, int width, int height) const;

 private:
  void trim() const;

  std::filesystem::path dir_;
  std::uintmax_t budget_;
};

}  // namespace fp
