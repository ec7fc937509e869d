#include "platform/render/Sprite.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/render/RasterDiskCache.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Texture.h"

namespace fp {

// Wraps the GObject so the public header stays free of glib.
struct Sprite::Handle {
  RsvgHandle* rsvg;
};

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The document's own size: explicit width/height if given, else its viewBox.
Vec2 intrinsicSize(RsvgHandle* h) {
  gdouble w = 0, hgt = 0;
  if (rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) && w > 0 && hgt > 0)
    return {static_cast<float>(w), static_cast<float>(hgt)};
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
  if (hasBox && box.width > 0 && box.height > 0) return {static_cast<float>(box.width), static_cast<float>(box.height)};
  return {};
}

// Cairo hands out premultiplied pixels in the same 0xAARRGGBB words SDL uses; SDL blends straight alpha.
void unpremultiply(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const Uint32 p = row[x];
      const Uint32 a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (un((p >> 16) & 255) << 16) | (un((p >> 8) & 255) << 8) | un(p & 255);
    }
  }
}

}  // namespace

Sprite::Sprite(Handle* handle, SurfacePtr pixels, Vec2 nativeSize)
    : handle_(handle), pixels_(std::move(pixels)), nativeSize_(nativeSize), id_(render_detail::nextOwnerId()) {}

Sprite::~Sprite() {
  if (handle_) g_object_unref(handle_->rsvg);
  delete handle_;
}

std::shared_ptr<Sprite> Sprite::fromSvgData(std::string_view svg, std::string_view name, std::string* error) {
  GError* gerror = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
  if (!h) {
    setError(error, std::string(name) + ": not a valid SVG (" + (gerror ? gerror->message : "unknown error") + ")");
    if (gerror) g_error_free(gerror);
    return nullptr;
  }
  const Vec2 size = intrinsicSize(h);
  if (size.x <= 0 || size.y <= 0) {
    g_object_unref(h);
    setError(error, std::string(name) + ": SVG has no width/height or viewBox, so it has no native size");
    return nullptr;
  }
  std::shared_ptr<Sprite> sprite(new Sprite(new Handle{h}, nullptr, size));
  sprite->contentHash_ = RasterDiskCache::hash({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()});
  return sprite;
}

std::shared_ptr<Sprite> Sprite::loadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    setError(error, path + ": cannot open SVG file");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return fromSvgData(text.str(), path, error);
}

std::shared_ptr<Sprite> Sprite::fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                           std::string* error) {
  auto texture = Texture::fromPixels(width, height, rgba, error);
  if (!texture) return nullptr;
  SurfacePtr copy(SDL_DuplicateSurface(texture->surface()));
  return std::shared_ptr<Sprite>(
      new Sprite(nullptr, std::move(copy), {static_cast<float>(width), static_cast<float>(height)}));
}

SurfacePtr Sprite::rasterise(int width, int height) const {
  ++rasterCount_;
  // Full-screen art is read back from an earlier run's file when there is one.
  RasterDiskCache* disk = handle_ && RasterDiskCache::worthKeeping(width, height) ? RasterDiskCache::shared() : nullptr;
  if (!disk) return render(width, height);
  if (SurfacePtr kept = disk->load(contentHash_, width, height)) return kept;
  SurfacePtr made = render(width, height);
  if (made) disk->store(contentHash_, *made);
  return made;
}

namespace {
// The colour every pixel of s shares when all are opaque and alike.
std::optional<Uint32> uniformOpaque(const SDL_Surface* s) {
  if (!s || s->w <= 0 || s->h <= 0) return std::nullopt;
  const Uint32 first = *static_cast<const Uint32*>(s->pixels);
  if ((first >> 24) != 255) return std::nullopt;
  for (int y = 0; y < s->h; ++y) {
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if (row[x] != first) return std::nullopt;
  }
  return first;
}
}  // namespace

std::optional<Color> Sprite::flatColor() const {
  if (flatKnown_) return flat_;
  flatKnown_ = true;
  // Art that is flat at its own size and at a large odd size has no edge inside the frame: an
  // edge a hair inside would show as soft pixels at the larger one.
  auto side = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, 64); };
  SurfacePtr native = render(side(nativeSize_.x), side(nativeSize_.y));
  const auto colour = uniformOpaque(native.get());
  if (!colour) return flat_;
  if (handle_) {
    SurfacePtr odd = render(509, 251);
    if (uniformOpaque(odd.get()) != colour) return flat_;
  }
  SDL_Color c;
  SDL_GetRGBA(*colour, native->format, &c.r, &c.g, &c.b, &c.a);
  flat_ = render_detail::fromSdlColor(c);
  return flat_;
}

SurfacePtr Sprite::render(int width, int height) const {
  if (!handle_) return SurfacePtr(SDL_DuplicateSurface(pixels_.get()));
  SurfacePtr surface = render_detail::makeSurface(width, height);
  if (!surface) return nullptr;
  cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                CAIRO_FORMAT_ARGB32, width, height, surface->pitch);
  cairo_t* cr = cairo_create(target);
  // Stretch, not letterbox: a sprite drawn at a new aspect ratio distorts like any image.
  cairo_scale(cr, width / nativeSize_.x, height / nativeSize_.y);
  const RsvgRectangle viewport{0, 0, nativeSize_.x, nativeSize_.y};
  GError* gerror = nullptr;
  if (!rsvg_handle_render_document(handle_->rsvg, cr, &viewport, &gerror)) {
    if (gerror) g_error_free(gerror);
  }
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  unpremultiply(surface.get());
  return surface;
}

}  // namespace fp
