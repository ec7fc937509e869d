/*
 * Keeps SDL textures and CPU rasters in a list ordered by last use, with a hash index of iterators
 * into it. Lookups move an entry to the front, and both inserts go through add(), which replaces
 * an equal key and then evicts from the back until the byte budget is met. Rasters can grow after
 * insertion, so rasterTexture() and mappedRaster() charge the difference and evict again. List,
 * index and byte count must change together.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <functional>

#include "platform/render/CpuRaster.h"

namespace fp {

// Both key forms hash through the view overload. Transparent lookup needs equal keys to hash alike
// in either form.
std::size_t TextureCache::KeyHash::operator()(const TextureKey& k) const {
  return (*this)(KeyEqual::view(k));
}

std::size_t TextureCache::KeyHash::operator()(const TextureKeyView& k) const {
  std::size_t h = std::hash<std::uint64_t>{}(k.owner);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(k.width));
  mix(static_cast<std::size_t>(k.height));
  mix(static_cast<std::size_t>(k.variant));
  if (!k.text.empty()) mix(std::hash<std::string_view>{}(k.text));
  return h;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::size_t budgetBytes)
    : renderer_(renderer), budget_(budgetBytes) {}

// Must run before the renderer is destroyed, because SDL_DestroyRenderer frees the renderer's
// textures too.
TextureCache::~TextureCache() { clear(); }

SDL_Texture* TextureCache::find(const TextureKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without moving the entry, so the iterator stored in index_ stays
  // valid.
  order_.splice(order_.begin(), order_, it->second);
  ++stats_.hits;
  return it->second->texture;
}

SDL_Texture* TextureCache::find(const TextureKeyView& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  ++stats_.hits;
  return it->second->texture;
}

CpuRaster* TextureCache::findRaster(const TextureKey& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  ++stats_.hits;
  // Null for an entry that holds a plain texture, though it has been counted as a hit and moved to
  // the front.
  return it->second->raster.get();
}

CpuRaster* TextureCache::findRaster(const TextureKeyView& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->second);
  ++stats_.hits;
  return it->second->raster.get();
}

const void* TextureCache::peek(const TextureKey& key) const {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  const Entry& e = *it->second;
  return e.raster ? static_cast<const void*>(e.raster.get()) : static_cast<const void*>(e.texture);
}

SDL_Texture* TextureCache::insert(const TextureKey& key, SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  // Charged at 4 bytes a pixel: a 256x128 surface costs 131072 bytes.
  add({key, texture, nullptr, static_cast<std::size_t>(surface->w) * surface->h * 4});
  return texture;
}

CpuRaster* TextureCache::insertRaster(const TextureKey& key, SurfacePtr pixels) {
  if (!pixels) return nullptr;
  auto raster = std::make_unique<CpuRaster>(std::move(pixels));
  // Taken before the move into the entry. The raster stays at the same address, so the pointer
  // holds until the entry is evicted, replaced or cleared.
  CpuRaster* kept = raster.get();
  const std::size_t bytes = raster->bytes();
  add({key, nullptr, std::move(raster), bytes});
  return kept;
}

SDL_Texture* TextureCache::rasterTexture(const TextureKey& key) {
  auto it = index_.find(key);
  if (it == index_.end() || !it->second->raster) return nullptr;
  Entry& e = *it->second;
  // An upload made earlier is returned as it is, with no change to order or bytes.
  if (e.raster->hasTexture()) return e.raster->texture(renderer_);
  SDL_Texture* texture = e.raster->texture(renderer_);
  // Only the growth is added, since e.bytes is already in the total: a raster going from 400 to
  // 800 bytes adds 400.
  stats_.bytes += e.raster->bytes() - e.bytes;
  e.bytes = e.raster->bytes();
  // Must come before evictOver(), which drops from the back but spares the last entry left. At the
  // front, this entry cannot evict itself and leave the returned pointer dangling.
  order_.splice(order_.begin(), order_, it->second);
  evictOver(budget_);
  return texture;
}

CpuRaster* TextureCache::mappedRaster(const TextureKey& key) { return mappedRaster(KeyEqual::view(key)); }

CpuRaster* TextureCache::mappedRaster(const TextureKeyView& key) {
  auto it = index_.find(key);
  if (it == index_.end() || !it->second->raster) return nullptr;
  Entry& e = *it->second;
  if (e.raster->hasMappedCopy()) return e.raster.get();
  e.raster->makeMappedCopy();
  stats_.bytes += e.raster->bytes() - e.bytes;
  e.bytes = e.raster->bytes();
  // To the front before evicting, so that e is still there for the return below.
  order_.splice(order_.begin(), order_, it->second);
  evictOver(budget_);
  return e.raster.get();
}

void TextureCache::add(Entry entry) {
  // An equal key is taken out first, so its bytes are not counted twice and no list node is left
  // without an index entry.
  if (auto old = index_.find(entry.key); old != index_.end()) {
    stats_.bytes -= old->second->bytes;
    destroy(*old->second);
    order_.erase(old->second);
    index_.erase(old);
  }
  stats_.bytes += entry.bytes;
  // Copied because the entry is moved into the list before the index needs its key.
  const TextureKey key = entry.key;
  order_.push_front(std::move(entry));
  index_[key] = order_.begin();
  ++stats_.misses;
  // The newest entry always stays, even when it alone is over budget: it is about to be drawn.
  evictOver(budget_);
  stats_.entries = order_.size();
}

// Releases what an entry holds but leaves list, index and byte count to the caller. While
// evictions are held a raster is parked instead of freed, but a plain texture is destroyed at
// once.
void TextureCache::destroy(Entry& entry) {
  if (entry.texture) SDL_DestroyTexture(entry.texture);
  entry.texture = nullptr;
  if (held_ && entry.raster) evictedWhileHeld_.push_back(std::move(entry.raster));
  entry.raster.reset();
}

void TextureCache::holdEvictions(bool hold) {
  held_ = hold;
  if (!held_) evictedWhileHeld_.clear();
}

void TextureCache::evictOver(std::size_t budget) {
  // With a budget of 100 and entries of 60, 50 and 40 from front to back, 40 and then 50 are
  // dropped, leaving 60.
  while (order_.size() > 1 && stats_.bytes > budget) {
    Entry& last = order_.back();
    stats_.bytes -= last.bytes;
    destroy(last);
    // Before pop_back(), because last refers into the node that call frees.
    index_.erase(last.key);
    order_.pop_back();
    ++stats_.evictions;
  }
  stats_.entries = order_.size();
}

void TextureCache::setBudget(std::size_t bytes) {
  budget_ = bytes;
  evictOver(budget_);
}

// Hits, misses and evictions carry on counting across a clear, and the entries dropped here are
// not counted as evictions.
void TextureCache::clear() {
  for (Entry& e : order_) destroy(e);
  order_.clear();
  index_.clear();
  stats_.bytes = 0;
  stats_.entries = 0;
}

}  // namespace fp
