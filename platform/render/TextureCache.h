#pragma once
// A least-recently-used cache of renderer textures: sprite rasters, uploaded textures and
// glyph runs, bounded by a byte budget. Sprite rasters stay on the CPU (CpuRaster) and get an
// SDL upload only when a draw needs one; that upload counts against the budget too.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/SurfacePtr.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fp {

class CpuRaster;

/// What a cached texture was made from: an owner id plus its size, and text for glyph runs.
struct TextureKey {
  std::uint64_t owner = 0;  ///< Sprite, texture or font id.
  int width = 0;            ///< Raster width (font size for text).
  int height = 0;           ///< Raster height (wrap width for text).
  int variant = 0;          ///< Extra discriminator (text alignment).
  std::string text;         ///< Glyph run text, empty otherwise.
  bool operator==(const TextureKey&) const = default;
};

/// A TextureKey to look up without copying its text.
struct TextureKeyView {
  std::uint64_t owner = 0;
  int width = 0, height = 0, variant = 0;
  std::string_view text;
};

/// Counters for tests and profiling.
struct TextureCacheStats {
  std::size_t hits = 0;       ///< Lookups that found a texture.
  std::size_t misses = 0;     ///< Textures created.
  std::size_t evictions = 0;  ///< Textures dropped for the budget.
  std::size_t entries = 0;    ///< Textures held now.
  std::size_t bytes = 0;      ///< Their pixel bytes.
};

/// Owns SDL textures of one renderer.
class TextureCache {
 public:
  /// A cache for renderer with a budget in bytes of pixels.
  TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The texture for key, marked most recently used, or null.
  [[nodiscard]] SDL_Texture* find(const TextureKey& key);
  /// The same lookup by a view of the key (a glyph run's text is not copied).
  [[nodiscard]] SDL_Texture* find(const TextureKeyView& key);
  /// The CPU raster for key, marked most recently used, or null.
  [[nodiscard]] CpuRaster* findRaster(const TextureKey& key);
  /// The same lookup by a view of the key (a glyph run's text is not copied).
  [[nodiscard]] CpuRaster* findRaster(const TextureKeyView& key);
  /// The entry for key (texture or raster) as an opaque identity, without touching order or counters.
  [[nodiscard]] const void* peek(const TextureKey& key) const;
  /// Uploads surface under key (not taking ownership), evicting old entries over budget.
  SDL_Texture* insert(const TextureKey& key, SDL_Surface* surface);
  /// Keeps pixels under key as a CPU raster (no upload yet), evicting old entries over budget.
  CpuRaster* insertRaster(const TextureKey& key, SurfacePtr pixels);
  /// The SDL upload of the raster under key, made (and budgeted) on first need; null if absent.
  [[nodiscard]] SDL_Texture* rasterTexture(const TextureKey& key);
  /// The raster under key with the premultiplied copy its rotated, scaled or tinted draws sample
  /// (made and budgeted on first need); null if absent.
  [[nodiscard]] CpuRaster* mappedRaster(const TextureKey& key);
  /// The same by a view of the key.
  [[nodiscard]] CpuRaster* mappedRaster(const TextureKeyView& key);
  void setBudget(std::size_t bytes);                       ///< Changes the budget, evicting if needed.
  /// While held, evicted rasters leave the cache but are freed only on release: a frame's
  /// recorded draws still point at them until they are done.
  void holdEvictions(bool hold);
  void clear();                                            ///< Drops every texture.
  [[nodiscard]] const TextureCacheStats& stats() const { return stats_; }  ///< Counters so far.

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const TextureKey& k) const;
    std::size_t operator()(const TextureKeyView& k) const;
  };
  struct KeyEqual {
    using is_transparent = void;
    static TextureKeyView view(const TextureKey& k) { return {k.owner, k.width, k.height, k.variant, k.text}; }
    static const TextureKeyView& view(const TextureKeyView& k) { return k; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      const TextureKeyView x = view(a), y = view(b);
      return x.owner == y.owner && x.width == y.width && x.height == y.height && x.variant == y.variant &&
             x.text == y.text;
    }
  };
  struct Entry {
    TextureKey key;
    SDL_Texture* texture;               // plain uploads (textures, glyph runs)
    std::unique_ptr<CpuRaster> raster;  // sprite rasters
    std::size_t bytes;
  };
  void add(Entry entry);
  void destroy(Entry& entry);
  void evictOver(std::size_t budget);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  bool held_ = false;
  std::vector<std::unique_ptr<CpuRaster>> evictedWhileHeld_;
  std::list<Entry> order_;  // front is most recently used
  std::unordered_map<TextureKey, std::list<Entry>::iterator, KeyHash, KeyEqual> index_;
  TextureCacheStats stats_;
};

}  // namespace fp
