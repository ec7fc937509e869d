#include "platform/render/Sprite.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/SvgLibrary.h"
#include "platform/render/Texture.h"

namespace fp {

// A parsed SVG, held only while art is rasterised: the parsed form is many times the text.
class Sprite::Document {
 public:
  Document() = default;
  Document(const SvgLibrary* lib, RsvgHandle* h) : lib_(lib), h_(h) {}
  Document(Document&& o) noexcept : lib_(o.lib_), h_(std::exchange(o.h_, nullptr)) {}
  Document& operator=(Document&&) = delete;
  ~Document() {
    if (h_) lib_->objectUnref(h_);
  }
  [[nodiscard]] const SvgLibrary* lib() const { return lib_; }
  [[nodiscard]] RsvgHandle* get() const { return h_; }

 private:
  const SvgLibrary* lib_ = nullptr;
  RsvgHandle* h_ = nullptr;
};

namespace {

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// The document's own size: explicit width/height if given, else its viewBox.
Vec2 intrinsicSize(const SvgLibrary& lib, RsvgHandle* h) {
  gdouble w = 0, hgt = 0;
  if (lib.handleGetIntrinsicSizeInPixels(h, &w, &hgt) && w > 0 && hgt > 0)
    return {static_cast<float>(w), static_cast<float>(hgt)};
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength lw, lh;
  RsvgRectangle box{};
  lib.handleGetIntrinsicDimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
  if (hasBox && box.width > 0 && box.height > 0) return {static_cast<float>(box.width), static_cast<float>(box.height)};
  return {};
}

// SVG text parsed, or why not.
struct Parsed {
  const SvgLibrary* lib = nullptr;
  RsvgHandle* handle = nullptr;  // null when it could not be parsed
  std::string why;
  bool noLibrary = false;  // the SVG library is missing (logged once already), not the text at fault
};

Parsed parseSvg(std::string_view svg) {
  Parsed out;
  out.lib = SvgLibrary::get(out.why);
  if (!out.lib) {
    out.noLibrary = true;
    return out;
  }
  GError* gerror = nullptr;
  out.handle = out.lib->handleNewFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
  if (!out.handle) out.why = gerror ? gerror->message : "unknown error";
  if (gerror) out.lib->errorFree(gerror);
  return out;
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

namespace render_detail {
namespace {

constexpr std::string_view kSpace = " \t\r\n";

// A length in user units: a plain number, or one in "px". Anything else (units, %) needs a parse.
std::optional<float> pixelLength(std::string_view v) {
  v.remove_prefix(std::min(v.size(), v.find_first_not_of(kSpace)));
  v = v.substr(0, v.find_last_not_of(kSpace) + 1);
  if (v.ends_with("px")) v.remove_suffix(2);
  if (v.empty()) return std::nullopt;
  // Read as a double and then narrowed, as the parsed document's own size is, so both agree.
  double out = 0;
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  if (ec != std::errc() || end != v.data() + v.size() || !(out > 0) || !std::isfinite(out)) return std::nullopt;
  return static_cast<float>(out);
}

// "min-x min-y width height", separated by spaces and/or commas.
std::optional<Vec2> viewBoxSize(std::string_view v) {
  double n[4];
  for (double& f : n) {
    v.remove_prefix(std::min(v.size(), v.find_first_not_of(" \t\r\n,")));
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    if (ec != std::errc() || !std::isfinite(f)) return std::nullopt;
    v.remove_prefix(static_cast<std::size_t>(end - v.data()));
  }
  if (v.find_first_not_of(" \t\r\n,") != std::string_view::npos || !(n[2] > 0) || !(n[3] > 0)) return std::nullopt;
  return Vec2{static_cast<float>(n[2]), static_cast<float>(n[3])};
}

}  // namespace

std::optional<Vec2> declaredSvgSize(std::string_view svg) {
  std::size_t at = svg.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  // Past the prolog: the XML declaration, processing instructions and comments.
  for (;;) {
    at = svg.find_first_not_of(kSpace, at);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view rest = svg.substr(at);
    const char* close = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->" : nullptr;
    if (!close) break;
    const std::size_t end = svg.find(close, at);
    if (end == std::string_view::npos) return std::nullopt;
    at = end + std::strlen(close);
  }
  // A doctype may define entities that change anything after it.
  if (!svg.substr(at).starts_with("<svg") || at + 4 >= svg.size() ||
      std::string_view(" \t\r\n>/").find(svg[at + 4]) == std::string_view::npos)
    return std::nullopt;
  at += 4;
  std::optional<std::string_view> width, height, viewBox;
  for (;;) {
    at = svg.find_first_not_of(kSpace, at);
    if (at == std::string_view::npos) return std::nullopt;
    if (svg[at] == '>' || svg[at] == '/') break;
    const std::size_t eq = svg.find('=', at);
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = svg.substr(at, eq - at);
    name = name.substr(0, name.find_last_not_of(kSpace) + 1);
    const std::size_t open = svg.find_first_not_of(kSpace, eq + 1);
    if (open == std::string_view::npos || (svg[open] != '"' && svg[open] != '\'')) return std::nullopt;
    const std::size_t close = svg.find(svg[open], open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = svg.substr(open + 1, close - open - 1);
    if (value.find_first_of("&<") != std::string_view::npos) return std::nullopt;
    if (name == "width") width = value;
    else if (name == "height") height = value;
    else if (name == "viewBox") viewBox = value;
    at = close + 1;
  }
  if (width || height) {
    const auto w = width ? pixelLength(*width) : std::nullopt, h = height ? pixelLength(*height) : std::nullopt;
    if (w && h) return Vec2{*w, *h};
    return std::nullopt;
  }
  return viewBox ? viewBoxSize(*viewBox) : std::nullopt;
}

}  // namespace render_detail

Sprite::Sprite(std::string svg, std::string name, SurfacePtr pixels, Vec2 nativeSize)
    : svg_(std::move(svg)),
      name_(std::move(name)),
      pixels_(std::move(pixels)),
      nativeSize_(nativeSize),
      id_(render_detail::nextOwnerId()) {}

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::fromSvgData(std::string_view svg, std::string_view name, std::string* error) {
  std::optional<Vec2> size = render_detail::declaredSvgSize(svg);
  if (!size) {
    // Only a full parse can tell: it also reports a file that is not SVG at all.
    const Parsed parsed = parseSvg(svg);
    Document doc(parsed.lib, parsed.handle);
    if (!doc.get()) {
      setError(error, std::string(name) + (parsed.noLibrary ? ": cannot be read (" : ": not a valid SVG (") +
                          parsed.why + ")");
      return nullptr;
    }
    size = intrinsicSize(*doc.lib(), doc.get());
    if (size->x <= 0 || size->y <= 0) {
      setError(error, std::string(name) + ": SVG has no width/height or viewBox, so it has no native size");
      return nullptr;
    }
  }
  std::shared_ptr<Sprite> sprite(new Sprite(std::string(svg), std::string(name), nullptr, *size));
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
      new Sprite({}, {}, std::move(copy), {static_cast<float>(width), static_cast<float>(height)}));
}

Sprite::Document Sprite::parse() const {
  if (svg_.empty()) return {};
  const Parsed parsed = parseSvg(svg_);
  Document doc(parsed.lib, parsed.handle);
  if (!doc.get() && !parsed.noLibrary && !parseReported_) {
    parseReported_ = true;
    log::error(name_ + ": not a valid SVG (" + parsed.why + "); it is drawn clear");
  }
  return doc;
}

bool Sprite::validate(std::string* error) const {
  if (svg_.empty()) return true;
  const Parsed parsed = parseSvg(svg_);
  Document doc(parsed.lib, parsed.handle);
  if (!doc.get()) {
    setError(error, name_ + (parsed.noLibrary ? ": cannot be checked (" : ": not a valid SVG (") + parsed.why + ")");
    return false;
  }
  const Vec2 own = intrinsicSize(*doc.lib(), doc.get());
  if (own.x != nativeSize_.x || own.y != nativeSize_.y) {
    setError(error, name_ + ": the root element reads " + std::to_string(nativeSize_.x) + "x" +
                        std::to_string(nativeSize_.y) + " but the document is " + std::to_string(own.x) + "x" +
                        std::to_string(own.y));
    return false;
  }
  return true;
}

SurfacePtr Sprite::rasterise(int width, int height) const {
  ++rasterCount_;
  // Full-screen art is read back from an earlier run's file when there is one.
  RasterDiskCache* disk = isVector() && RasterDiskCache::worthKeeping(width, height) ? RasterDiskCache::shared() : nullptr;
  if (disk)
    if (SurfacePtr kept = disk->load(contentHash_, width, height)) return kept;
  const Document doc = parse();
  SurfacePtr made = render(&doc, width, height);
  if (!disk) return made;
  if (made && doc.get()) disk->store(contentHash_, *made);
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
  const Document doc = parse();
  SurfacePtr native = render(&doc, side(nativeSize_.x), side(nativeSize_.y));
  const auto colour = uniformOpaque(native.get());
  if (!colour) return flat_;
  if (isVector()) {
    SurfacePtr odd = render(&doc, 509, 251);
    if (uniformOpaque(odd.get()) != colour) return flat_;
  }
  SDL_Color c;
  SDL_GetRGBA(*colour, native->format, &c.r, &c.g, &c.b, &c.a);
  flat_ = render_detail::fromSdlColor(c);
  return flat_;
}

SurfacePtr Sprite::render(const Document* doc, int width, int height) const {
  if (!isVector()) return SurfacePtr(SDL_DuplicateSurface(pixels_.get()));
  SurfacePtr surface = render_detail::makeSurface(width, height);
  if (!surface || !doc || !doc->get()) return surface;  // art that does not parse is drawn clear
  const SvgLibrary& lib = *doc->lib();
  cairo_surface_t* target = lib.imageSurfaceCreateForData(static_cast<unsigned char*>(surface->pixels),
                                                          CAIRO_FORMAT_ARGB32, width, height, surface->pitch);
  cairo_t* cr = lib.create(target);
  // Stretch, not letterbox: a sprite drawn at a new aspect ratio distorts like any image.
  lib.scale(cr, width / nativeSize_.x, height / nativeSize_.y);
  const RsvgRectangle viewport{0, 0, nativeSize_.x, nativeSize_.y};
  GError* gerror = nullptr;
  if (!lib.handleRenderDocument(doc->get(), cr, &viewport, &gerror)) {
    if (gerror) lib.errorFree(gerror);
  }
  lib.destroy(cr);
  lib.surfaceFlush(target);
  lib.surfaceDestroy(target);
  unpremultiply(surface.get());
  return surface;
}

}  // namespace fp
