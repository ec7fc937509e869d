#pragma once
// A least-recently-used cache of renderer textures: sprite rasters, uploaded textures and
// glyph runs, bounded by a byte budget.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace fp {

/// What a cached texture was made from: an owner id plus its size, and text for glyph runs.
struct TextureKey {
  std::uint64_t owner = 0;  ///< Sprite, texture or font id.
  int width = 0;            ///< Raster width (font size for text).
  int height = 0;           ///< Raster height (wrap width for text).
  int variant = 0;          ///< Extra discriminator (text alignment).
  std::string text;         ///< Glyph run text, empty otherwise.
  bool operator==(const TextureKey&) const = default;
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
  /// The texture for key without touching order or counters, or null.
  [[nodiscard]] SDL_Texture* peek(const TextureKey& key) const;
  /// Uploads surface under key (not taking ownership), evicting old entries over budget.
  SDL_Texture* insert(const TextureKey& key, SDL_Surface* surface);
  void setBudget(std::size_t bytes);                       ///< Changes the budget, evicting if needed.
  void clear();                                            ///< Drops every texture.
  [[nodiscard]] const TextureCacheStats& stats() const { return stats_; }  ///< Counters so far.

 private:
  struct KeyHash {
    std::size_t operator()(const TextureKey& k) const;
  };
  struct Entry {
    TextureKey key;
    SDL_Texture* texture;
    std::size_t bytes;
  };
  void evictOver(std::size_t budget);

  SDL_Renderer* renderer_;
  std::size_t budget_;
  std::list<Entry> order_;  // front is most recently used
  std::unordered_map<TextureKey, std::list<Entry>::iterator, KeyHash> index_;
  TextureCacheStats stats_;
};

}  // namespace fp
