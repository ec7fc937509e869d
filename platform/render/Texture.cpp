/*
 * Builds CPU images from raw RGBA or from encoded bytes. Both factories end by moving an owned SDL
 * surface into a new Texture, whose constructor draws a fresh id. Loading the same pixels twice
 * therefore gives two ids, and caches keyed on them hold two entries.
 */
#include "platform/render/Texture.h"

#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSupport.h"

namespace fp {

namespace {
void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

Texture::Texture(SurfacePtr surface) : surface_(std::move(surface)), id_(render_detail::nextOwnerId()) {}

int Texture::width() const { return surface_->w; }
int Texture::height() const { return surface_->h; }

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::span<const std::uint8_t> rgba,
                                             std::string* error) {
  // The signs are tested first, so a negative size is never cast to size_t, and the cast makes the
  // product size_t rather than int. A 2x3 image needs exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
    setError(error, "Texture::fromPixels: expected width*height*4 bytes of RGBA");
    return nullptr;
  }
  // SDL only reads through the wrapper; the conversion below copies into our own layout.
  SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                     width * 4, SDL_PIXELFORMAT_RGBA32));
  // A failed view skips the conversion, so either failure reaches the one check below with SDL's
  // error text. The result has its own pixels, so the caller's buffer may go after the return.
  SurfacePtr owned(view ? SDL_ConvertSurfaceFormat(view.get(), render_detail::kPixelFormat, 0) : nullptr);
  if (!owned) {
    setError(error, std::string("Texture::fromPixels: ") + SDL_GetError());
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(owned));
}

std::shared_ptr<Texture> Texture::fromEncoded(std::span<const std::uint8_t> bytes, std::string* error) {
  std::string why;
  // The decoded surface goes to the constructor unconverted, so decodeImage must deliver the
  // backend's pixel format.
  SurfacePtr decoded = render_detail::decodeImage(bytes, why);
  if (!decoded) {
    setError(error, "Texture::fromEncoded: " + why);
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(decoded));
}

}  // namespace fp
