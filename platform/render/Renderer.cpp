#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/mman.h>

#include "platform/core/Log.h"
#include "platform/render/CpuRaster.h"
#include "platform/render/FillPolygon.h"
#include "platform/render/Font.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/PolylineMesh.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/render/TtfLibrary.h"
#include "platform/render/WindowPresenter.h"

namespace fp {

namespace {

// Playing levels 1 to 12 at 1080x1920 keeps at most 23 MiB of rasters (about three frames' worth:
// the background is one; bench_game_frame, BM_RasterCacheLevels1To12): the budget allows twice that,
// in frames, so it follows the screen size.
constexpr std::size_t kCacheBudgetFrames = 6;
std::size_t defaultCacheBudget(int width, int height) {
  return kCacheBudgetFrames * static_cast<std::size_t>(std::max(width, 1)) *
         static_cast<std::size_t>(std::max(height, 1)) * 4;
}
constexpr int kMaxRaster = 4096;

// A sprite whose size changes from frame to frame (a scale tween) is drawn scaled from a raster on
// a grid of sizes a quarter octave apart, and rasterised at its exact size once that size holds
// for two frames: a tween costs a few rasters, and the pixels at rest are exact.
RasterSize quantised(RasterSize s) {
  const int longSide = std::max(s.width, s.height);
  const float grid = std::exp2(std::ceil(4 * std::log2(static_cast<float>(longSide))) / 4);
  const float k = grid / static_cast<float>(longSide);
  auto side = [k](int v) { return std::clamp(static_cast<int>(std::lround(v * k)), 1, kMaxRaster); };
  return {side(s.width), side(s.height)};
}

std::uint64_t sizeKey(std::uint64_t id, RasterSize s) {
  std::uint64_t h = id * 0x9e3779b97f4a7c15ull;
  h ^= (static_cast<std::uint64_t>(s.width) << 32 | static_cast<std::uint32_t>(s.height)) + 0x632be59bd9b4e019ull +
       (h << 6) + (h >> 2);
  return h | 1;  // 0 marks an empty slot
}

int ttfAlign(HAlign align) {
  switch (align) {
    case HAlign::Centre: return TTF_WRAPPED_ALIGN_CENTER;
    case HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    default: return TTF_WRAPPED_ALIGN_LEFT;
  }
}

// An unrotated quad in SDL terms: source pixels and frame rectangle (both y down) and mirroring.
struct AxisAlignedQuad {
  SDL_Rect src{};
  SDL_FRect dst{};
  int flip = SDL_FLIP_NONE;
  bool empty = false;  // nothing to draw
};

// Null when toPixels rotates or shears, or the fill is not a rectangle; tw x th is the texture size.
std::optional<AxisAlignedQuad> placeAxisAligned(const Affine2D& toPixels, Vec2 size, Vec2 pivot, const FillShape& poly,
                                                int tw, int th, int frameHeight) {
  if (std::fabs(toPixels.b) > 1e-6f || std::fabs(toPixels.c) > 1e-6f || poly.size() != 4) return std::nullopt;
  AxisAlignedQuad q;
  const Vec2 uvMin = poly[0], uvMax = poly[2];
  const Vec2 p0 = toPixels.apply({(uvMin.x - pivot.x) * size.x, (uvMin.y - pivot.y) * size.y});
  const Vec2 p1 = toPixels.apply({(uvMax.x - pivot.x) * size.x, (uvMax.y - pivot.y) * size.y});
  const float left = std::round(std::min(p0.x, p1.x)), right = std::round(std::max(p0.x, p1.x));
  const float bottom = std::round(std::min(p0.y, p1.y)), top = std::round(std::max(p0.y, p1.y));
  q.dst = {left, frameHeight - top, right - left, top - bottom};
  q.src = {static_cast<int>(std::lround(uvMin.x * tw)), static_cast<int>(std::lround((1 - uvMax.y) * th)),
           static_cast<int>(std::lround((uvMax.x - uvMin.x) * tw)),
           static_cast<int>(std::lround((uvMax.y - uvMin.y) * th))};
  q.flip = (toPixels.a * size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (toPixels.d * size.y < 0 ? SDL_FLIP_VERTICAL : 0);
  q.empty = q.dst.w <= 0 || q.dst.h <= 0 || (tw > 0 && (q.src.w <= 0 || q.src.h <= 0));
  return q;
}

}  // namespace

// Every draw is done on the CPU into the canvas; the cache holds no SDL textures.
Renderer::Renderer(int width, int height, float scale, SurfacePtr canvas)
    : width_(width),
      height_(height),
      scale_(scale),
      frameW_(canvas->w),
      frameH_(canvas->h),
      canvas_(std::move(canvas)),
      cache_(nullptr, defaultCacheBudget(frameW_, frameH_)) {
  list_.resize(frameW_, frameH_);
  // FP_DIRTY_REGIONS=off draws every frame whole: a check that the dirty regions change no pixel.
  if (const char* v = std::getenv("FP_DIRTY_REGIONS"); v && std::string_view(v) == "off") list_.setCompare(false);
}

Renderer::~Renderer() { cache_.clear(); }

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height, float deviceScale) {
  const float scale = std::isfinite(deviceScale) ? std::clamp(deviceScale, 1.0f / 64, 1.0f) : 1.0f;
  const int frameW = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int frameH = std::max(1, static_cast<int>(std::lround(height * scale)));
  SurfacePtr canvas = render_detail::makeSurface(scale == 1 ? width : frameW, scale == 1 ? height : frameH);
  if (!canvas) {
    log::error(std::string("render: cannot create a headless frame: ") + SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<Renderer>(new Renderer(width, height, scale, std::move(canvas)));
}

bool Renderer::rescale(float scale) {
  const int frameW = scale == 1 ? width_ : std::max(1, static_cast<int>(std::lround(width_ * scale)));
  const int frameH = scale == 1 ? height_ : std::max(1, static_cast<int>(std::lround(height_ * scale)));
  SurfacePtr canvas = render_detail::makeSurface(frameW, frameH);
  if (!canvas) {
    std::string why = "render: no memory for a ";
    why.append(std::to_string(frameW)).append("x").append(std::to_string(frameH));
    log::error(why.append(" frame; the window keeps drawing at its old size"));
    return false;
  }
  madvise(canvas->pixels, static_cast<std::size_t>(canvas->pitch) * canvas->h, MADV_HUGEPAGE);
  flush();
  cache_.holdEvictions(false);
  cache_.clear();  // rasters at the old scale would only be shrunk or stretched
  canvas_ = std::move(canvas);
  scale_ = scale;
  frameW_ = frameW;
  frameH_ = frameH;
  list_.resize(frameW_, frameH_);
  if (!budgetChosen_) cache_.setBudget(defaultCacheBudget(frameW_, frameH_));
  spriteFirstFrame_.clear();  // each sprite's first size at the new scale is exact
  measuredRasters_.clear();
  canvasChanged_ = true;
  return true;
}

Affine2D Renderer::toDevice(const Affine2D& toPixels) const {
  if (scale_ == 1) return toPixels;  // headless pixels stay exactly as they always were
  const float s = scale_;
  return {s * toPixels.a, s * toPixels.b, s * toPixels.c, s * toPixels.d, s * toPixels.tx, s * toPixels.ty};
}

std::unique_ptr<Renderer> Renderer::createWindow(std::string title, int width, int height, std::string* error) {
  auto presenter = WindowPresenter::create(title, width, height, error);
  if (!presenter) return nullptr;
  // The frame is drawn as headless, at the device scale the window chose for its pixel size.
  auto renderer = createHeadless(width, height, presenter->deviceScale());
  if (!renderer) {
    if (error) *error = "cannot create the frame renderer";
    return nullptr;
  }
  // A window draws every frame whole at first: in 2 MB pages that is a few faults instead of two
  // thousand (a few ms off the first present). Not for headless frames, which may never be drawn.
  SDL_Surface* canvas = renderer->canvas_.get();
  madvise(canvas->pixels, static_cast<std::size_t>(canvas->pitch) * canvas->h, MADV_HUGEPAGE);
  renderer->presenter_ = std::move(presenter);
  return renderer;
}

void Renderer::SizeSet::clear() {
  for (std::size_t i = 0; i < usedCount_; ++i) slots_[used_[i]] = 0;
  usedCount_ = 0;
}

void Renderer::SizeSet::insert(std::uint64_t key) {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask, n = 0; n < 16; i = (i + 1) & mask, ++n) {
    if (slots_[i] == key) return;
    if (slots_[i] == 0) {
      slots_[i] = key;
      used_[usedCount_++] = static_cast<std::uint16_t>(i);
      return;
    }
  }
}

bool Renderer::SizeSet::contains(std::uint64_t key) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = key & mask, n = 0; n < 16; i = (i + 1) & mask, ++n) {
    if (slots_[i] == key) return true;
    if (slots_[i] == 0) return false;
  }
  return false;
}

void Renderer::beginFrame(Color clear) {
  if (presenter_ && !measureOnly_) {
    if (const float wanted = presenter_->settledScale(); wanted != scale_) (void)rescale(wanted);
  }
  const SDL_Color c = render_detail::toSdlColor(clear);
  list_.begin(SDL_MapRGBA(canvas_->format, c.r, c.g, c.b, c.a));
  // Recorded draws point at their rasters until they are done; a measured frame records none.
  // Whatever the last frame left undone is dropped with it.
  cache_.holdEvictions(false);
  cache_.holdEvictions(!measureOnly_);
  ++frame_;
  thisFrameSizes_ ^= 1;
  sizeSets_[thisFrameSizes_].clear();
}

void Renderer::beginRedraw(Color clear) {
  const SDL_Color c = render_detail::toSdlColor(clear);
  list_.begin(SDL_MapRGBA(canvas_->format, c.r, c.g, c.b, c.a));
  cache_.holdEvictions(false);
  cache_.holdEvictions(true);
}

void Renderer::flush() {
  if (!list_.pending()) return;
  SDL_Surface* canvas = canvas_.get();
  auto clip = [canvas](const render_detail::PixelBox& b) {
    const SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_SetClipRect(canvas, &r);
  };
  auto clear = [this, canvas](const render_detail::PixelBox& b) {
    SDL_Rect r{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
    SDL_FillRect(canvas, &r, list_.clearColour());
    canvasChanged_ = true;
  };
  auto draw = [this](const render_detail::DrawCommand& c) {
    execute(c);
    canvasChanged_ = true;
  };
  list_.execute(frameW_, frameH_, clear, draw, clip);
  cache_.holdEvictions(false);
}

void Renderer::endFrame() {
  flush();
  // A frame that redrew no pixel is what the window already shows.
  if (presenter_) presenter_->present(canvas_.get(), canvasChanged_);
  canvasChanged_ = false;
}

void Renderer::clearCaches() {
  flush();  // recorded draws point into the cache
  cache_.clear();
}

void Renderer::execute(const render_detail::DrawCommand& c) {
  using Kind = render_detail::DrawCommand::Kind;
  SDL_Surface* canvas = canvas_.get();
  switch (c.kind) {
    case Kind::Copy:
      c.raster->blendInto(canvas, SDL_Rect{c.srcX, c.srcY, c.srcW, c.srcH}, c.x, c.y, c.flipX, c.flipY);
      break;
    case Kind::Mapped: c.raster->drawMapped(canvas, c.map, c.corners.data(), c.cornerCount, c.colour); break;
    case Kind::Fill:
      CpuRaster::fillRect(canvas, SDL_Rect{c.box.x0, c.box.y0, c.box.x1 - c.box.x0, c.box.y1 - c.box.y0}, c.colour);
      break;
    case Kind::Shape: CpuRaster::fillShape(canvas, c.corners.data(), c.cornerCount, c.colour); break;
    case Kind::Line:
      lines_.draw(canvas, std::span<const Vec2>(list_.points().data() + c.firstPoint, c.pointCount), c.style);
      break;
  }
}

render_detail::PixelBox Renderer::frameBox(float x0, float y0, float x1, float y1) const {
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e7f, 1e7f)); };
  return render_detail::PixelBox{whole(std::floor(x0)), whole(std::floor(y0)), whole(std::ceil(x1)),
                                 whole(std::ceil(y1))}
      .intersect({0, 0, frameW_, frameH_});
}

void Renderer::recordCopy(const CpuRaster& raster, const SDL_Rect& src, int x, int y, bool flipX, bool flipY) {
  auto& c = list_.add();
  c.kind = render_detail::DrawCommand::Kind::Copy;
  c.raster = &raster;
  c.srcX = src.x;
  c.srcY = src.y;
  c.srcW = src.w;
  c.srcH = src.h;
  c.x = x;
  c.y = y;
  c.flipX = flipX;
  c.flipY = flipY;
  c.bounds = render_detail::PixelBox{x, y, x + src.w, y + src.h}.intersect({0, 0, frameW_, frameH_});
  // Rows past the raster's edge (a rounding pixel) are not drawn, so only a copy wholly inside it covers.
  if (raster.isOpaque() && src.x >= 0 && src.y >= 0 && src.x + src.w <= raster.width() &&
      src.y + src.h <= raster.height())
    c.cover = c.bounds;
  list_.seal();
}

void Renderer::recordMapped(const CpuRaster& raster, const Affine2D& map, const Vec2* corners, int count,
                            std::uint32_t tint) {
  auto& c = list_.add();
  c.kind = render_detail::DrawCommand::Kind::Mapped;
  c.raster = &raster;
  c.map = map;
  c.colour = tint;
  recordCorners(c, corners, count);
}

void Renderer::recordCorners(render_detail::DrawCommand& c, const Vec2* corners, int count) {
  count = std::min(count, static_cast<int>(c.corners.size()));
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < count; ++i) {
    c.corners[static_cast<std::size_t>(i)] = corners[i];
    x0 = std::min(x0, corners[i].x);
    y0 = std::min(y0, corners[i].y);
    x1 = std::max(x1, corners[i].x);
    y1 = std::max(y1, corners[i].y);
  }
  c.cornerCount = count;
  c.bounds = count >= 3 ? frameBox(x0 - 1, y0 - 1, x1 + 1, y1 + 1) : render_detail::PixelBox{};
  list_.seal();
}

void Renderer::recordFill(const SDL_Rect& rect, std::uint32_t argb) {
  if ((argb >> 24) == 0) return;
  auto& c = list_.add();
  c.kind = render_detail::DrawCommand::Kind::Fill;
  c.colour = argb;
  c.box = render_detail::PixelBox{rect.x, rect.y, rect.x + rect.w, rect.y + rect.h}.intersect({0, 0, frameW_, frameH_});
  c.bounds = c.box;
  if ((argb >> 24) == 255) c.cover = c.box;
  list_.seal();
}

RasterSize Renderer::rasterSize(const Affine2D& toPixels, Vec2 size) {
  auto side = [](float v) { return std::clamp(static_cast<int>(std::lround(std::fabs(v))), 1, kMaxRaster); };
  return {side(toPixels.scaleX() * size.x), side(toPixels.scaleY() * size.y)};
}

bool Renderer::fillAxisAligned(const Affine2D& toPixels, Vec2 size, Vec2 pivot, SDL_Color color,
                               const FillShape& poly) {
  const auto quad = placeAxisAligned(toPixels, size, pivot, poly, 0, 0, frameH_);
  if (!quad) return false;
  if (quad->empty) return true;
  const SDL_Rect rect{static_cast<int>(quad->dst.x), static_cast<int>(quad->dst.y), static_cast<int>(quad->dst.w),
                      static_cast<int>(quad->dst.h)};
  recordFill(rect, SDL_MapRGBA(canvas_->format, color.r, color.g, color.b, color.a));
  return true;
}

bool Renderer::blendRaster(const CpuRaster& raster, const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color tint,
                           const FillSpec& fill) {
  // Only an untinted unrotated copy at the raster's own size: everything else needs SDL's sampling or tinting.
  const SDL_Color c = render_detail::toSdlColor(tint);
  if (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255) return false;
  if (fill.method != FillMethod::None && fill.method != FillMethod::Horizontal && fill.method != FillMethod::Vertical)
    return false;
  const FillShape poly = fillPolygon(fill);
  if (poly.size() < 3) return true;
  const auto quad = placeAxisAligned(toPixels, size, pivot, poly, raster.width(), raster.height(), frameH_);
  if (!quad) return false;
  if (quad->empty) return true;
  // Rounding both edges of a fractional position can make the frame rect one pixel off the raster
  // (made at the rounded size); stretching by one pixel would only blur, so that copy stays 1:1,
  // anchored at the rect's rounded top-left corner.
  const int dw = static_cast<int>(quad->dst.w) - quad->src.w, dh = static_cast<int>(quad->dst.h) - quad->src.h;
  if (std::abs(dw) > 1 || std::abs(dh) > 1) return false;
  const int x = static_cast<int>(quad->dst.x), y = static_cast<int>(quad->dst.y);
  recordCopy(raster, quad->src, x, y, (quad->flip & SDL_FLIP_HORIZONTAL) != 0, (quad->flip & SDL_FLIP_VERTICAL) != 0);
  return true;
}

void Renderer::fillQuad(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color color, const FillSpec& fill) {
  const FillShape poly = fillPolygon(fill);
  if (poly.size() < 3) return;
  const SDL_Color c = render_detail::toSdlColor(color);
  if (c.a == 0) return;
  const bool rectangular =
      fill.method == FillMethod::None || fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical;
  if (rectangular && fillAxisAligned(toPixels, size, pivot, c, poly)) return;
  std::array<Vec2, 8> corners;
  for (std::size_t i = 0; i < poly.size(); ++i) corners[i] = framePoint(toPixels, size, pivot, poly[i]);
  auto& shape = list_.add();
  shape.kind = render_detail::DrawCommand::Kind::Shape;
  shape.colour = SDL_MapRGBA(canvas_->format, c.r, c.g, c.b, c.a);
  recordCorners(shape, corners.data(), static_cast<int>(poly.size()));
}

Vec2 Renderer::framePoint(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Vec2 uv) const {
  const Vec2 p = toPixels.apply({(uv.x - pivot.x) * size.x, (uv.y - pivot.y) * size.y});
  return {p.x, frameH_ - p.y};
}

void Renderer::drawRasterQuad(const CpuRaster& raster, const TextureKey& key, const Affine2D& toPixels, Vec2 size,
                              Vec2 pivot, Color tint, const FillSpec& fill) {
  if (blendRaster(raster, toPixels, size, pivot, tint, fill)) return;
  const FillShape poly = fillPolygon(fill);
  if (poly.size() < 3) return;
  const SDL_Color c = render_detail::toSdlColor(tint);
  if (c.a == 0) return;
  CpuRaster* mapped = cache_.mappedRaster(key);
  if (!mapped) return;
  const std::uint32_t argb = static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
                             static_cast<std::uint32_t>(c.g) << 8 | c.b;
  const float rw = static_cast<float>(mapped->width()), rh = static_cast<float>(mapped->height());
  const bool rectangular =
      fill.method == FillMethod::None || fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical;
  if (rectangular) {
    if (const auto quad = placeAxisAligned(toPixels, size, pivot, poly, mapped->width(), mapped->height(), frameH_)) {
      // Unrotated: the whole-pixel rect the blitter has always used, so a tinted copy at the
      // raster's size lands on texel centres and keeps its texels exactly.
      if (quad->empty) return;
      const SDL_Rect& src = quad->src;
      float dw = quad->dst.w, dh = quad->dst.h;
      if (std::fabs(dw - static_cast<float>(src.w)) <= 1 && std::fabs(dh - static_cast<float>(src.h)) <= 1) {
        dw = static_cast<float>(src.w);
        dh = static_cast<float>(src.h);
      }
      const float dx = quad->dst.x, dy = quad->dst.y, sx = static_cast<float>(src.w) / dw,
                  sy = static_cast<float>(src.h) / dh;
      const bool flipX = (quad->flip & SDL_FLIP_HORIZONTAL) != 0, flipY = (quad->flip & SDL_FLIP_VERTICAL) != 0;
      const Affine2D toRaster{
          flipX ? -sx : sx,
          0,
          0,
          flipY ? -sy : sy,
          flipX ? static_cast<float>(src.x + src.w) + dx * sx : static_cast<float>(src.x) - dx * sx,
          flipY ? static_cast<float>(src.y + src.h) + dy * sy : static_cast<float>(src.y) - dy * sy};
      const Vec2 rect[4] = {{dx, dy}, {dx + dw, dy}, {dx + dw, dy + dh}, {dx, dy + dh}};
      recordMapped(*mapped, toRaster, rect, 4, argb);
      return;
    }
  }
  std::array<Vec2, 8> corners;
  for (std::size_t i = 0; i < poly.size(); ++i) corners[i] = framePoint(toPixels, size, pivot, poly[i]);
  // Frame pixel (y down) -> logical pixel -> local -> unit square -> raster pixel (y down).
  const Affine2D fromFrame{1, 0, 0, -1, 0, static_cast<float>(frameH_)};
  const Affine2D toUnit{1 / size.x, 0, 0, 1 / size.y, pivot.x, pivot.y};
  const Affine2D toRaster{rw, 0, 0, -rh, 0, rh};
  recordMapped(*mapped, toRaster * toUnit * toPixels.inverse() * fromFrame, corners.data(),
               static_cast<int>(poly.size()), argb);
}

CpuRaster* Renderer::spriteRaster(const Sprite& sprite, const Affine2D& toPixels, Vec2 size, TextureKey& key) {
  if (!sprite.isVector()) {
    key = {sprite.id(), static_cast<int>(sprite.nativeSize().x), static_cast<int>(sprite.nativeSize().y), 0, {}};
    if (CpuRaster* hit = cache_.findRaster(key)) return hit;
    return cache_.insertRaster(key, sprite.rasterise(key.width, key.height));
  }
  const RasterSize exact = rasterSize(toPixels, size);
  const std::uint64_t seen = sizeKey(sprite.id(), exact);
  sizeSets_[thisFrameSizes_].insert(seen);
  key = {sprite.id(), exact.width, exact.height, 0, {}};
  if (haveRaster(key)) return rasterFor(sprite, key);
  // Every size a sprite has in the first frame it is drawn is exact; later a size met for the
  // first time is a size on the move, until it holds for a second frame.
  const auto first = spriteFirstFrame_.try_emplace(sprite.id(), frame_).first->second;
  if (first != frame_ && !sizeSets_[thisFrameSizes_ ^ 1].contains(seen)) {
    const RasterSize grid = quantised(exact);
    key = {sprite.id(), grid.width, grid.height, 0, {}};
  }
  return rasterFor(sprite, key);
}

bool Renderer::haveRaster(const TextureKey& key) {
  return cache_.findRaster(key) || measuredRasters_.contains(sizeKey(key.owner, {key.width, key.height}));
}

CpuRaster* Renderer::rasterFor(const Sprite& sprite, const TextureKey& key) {
  if (CpuRaster* hit = cache_.findRaster(key)) return hit;
  if (measureOnly_) {
    measuredRasters_.insert(sizeKey(key.owner, {key.width, key.height}));
    return nullptr;
  }
  return cache_.insertRaster(key, sprite.rasterise(key.width, key.height));
}

void Renderer::drawSprite(const Sprite& sprite, const Affine2D& logical, Vec2 size, Vec2 pivot, Color tint,
                          const FillSpec& fill) {
  if (logical.determinant() == 0 || size.x == 0 || size.y == 0) return;
  const Affine2D toPixels = toDevice(logical);  // rasters are made at the size they have in the frame
  if (measureOnly_) {
    TextureKey key;
    // Whether art is flat is learnt by rasterising it, which a measured frame never does: until a
    // drawn frame has found out, its sizes are kept as for any art (a flat one never uses them).
    if (sprite.isVector() && !(sprite.flatColorKnown() && sprite.flatColor()))
      (void)spriteRaster(sprite, toPixels, size, key);
    return;
  }
  if (const auto flat = sprite.flatColor()) {
    // A single flat colour stretched is a fill: no raster at screen size.
    fillQuad(toPixels, size, pivot, {flat->r * tint.r, flat->g * tint.g, flat->b * tint.b, flat->a * tint.a}, fill);
    return;
  }
  TextureKey key;
  if (const CpuRaster* raster = spriteRaster(sprite, toPixels, size, key))
    drawRasterQuad(*raster, key, toPixels, size, pivot, tint, fill);
}

void Renderer::drawTexture(const Texture& texture, const Affine2D& logical, Vec2 size, Vec2 pivot, Color tint,
                           const FillSpec& fill) {
  if (measureOnly_) return;
  if (logical.determinant() == 0 || size.x == 0 || size.y == 0) return;
  const Affine2D toPixels = toDevice(logical);
  const TextureKey key{texture.id(), texture.width(), texture.height(), 0, {}};
  const CpuRaster* raster = cache_.findRaster(key);
  if (!raster) raster = cache_.insertRaster(key, SurfacePtr(SDL_DuplicateSurface(texture.surface())));
  if (raster) drawRasterQuad(*raster, key, toPixels, size, pivot, tint, fill);
}

void Renderer::drawRect(const Affine2D& toPixels, Vec2 size, Vec2 pivot, Color color, const FillSpec& fill) {
  if (measureOnly_) return;
  fillQuad(toDevice(toPixels), size, pivot, color, fill);
}

void Renderer::drawPolyline(std::span<const Vec2> pointsPx, float startWidthPx, float endWidthPx, Color startColor,
                            Color endColor, int capVertices) {
  if (measureOnly_ || pointsPx.size() < 2) return;
  std::vector<Vec2>& kept = list_.points();
  auto& c = list_.add();
  c.kind = render_detail::DrawCommand::Kind::Line;
  c.firstPoint = kept.size();
  c.pointCount = pointsPx.size();
  const float s = scale_;
  c.style = {startWidthPx * s, endWidthPx * s, startColor, endColor, std::max(0, capVertices)};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : pointsPx) {
    if (s != 1) p = {p.x * s, p.y * s};
    kept.push_back(p);
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, frameH_ - p.y);
    y1 = std::max(y1, frameH_ - p.y);
  }
  // The cover reaches half the widest width and the anti-aliased pixel past it.
  const float reach = std::max({c.style.startWidth, c.style.endWidth, 0.0f}) * 0.5f + 2;
  c.bounds = frameBox(x0 - reach, y0 - reach, x1 + reach, y1 + reach);
  list_.seal();
}

const CpuRaster* Renderer::textRaster(const Font& font, int sizePx, std::string_view utf8, int wrapWidth,
                                      HAlign align) {
  // Glyphs are rendered white and tinted when drawn, so a colour change costs nothing.
  if (const CpuRaster* hit =
          cache_.findRaster(TextureKeyView{font.id(), sizePx, wrapWidth, static_cast<int>(align), utf8}))
    return hit;
  TextureKey key{font.id(), sizePx, wrapWidth, static_cast<int>(align), std::string(utf8)};
  // Below scale 1 the lines are broken at the logical size, then drawn with the glyphs of the
  // frame's size: a smaller face's own wrapping would break some lines elsewhere.
  const bool scaled = scale_ != 1;
  TTF_Font* face = font.atSize(scaled ? std::max(1, static_cast<int>(std::lround(sizePx * scale_))) : sizePx);
  if (!face) return nullptr;
  const std::string lines = scaled ? font.wrapLines(sizePx, utf8, wrapWidth) : std::string();
  const TtfLibrary& ttf = font.library();
  ttf.setFontWrappedAlign(face, ttfAlign(align));
  SurfacePtr run(ttf.renderUtf8BlendedWrapped(face, scaled ? lines.c_str() : key.text.c_str(),
                                              SDL_Color{255, 255, 255, 255},
                                              scaled ? 0 : static_cast<Uint32>(wrapWidth)));
  if (run && run->format->format != render_detail::kPixelFormat)
    run.reset(SDL_ConvertSurfaceFormat(run.get(), render_detail::kPixelFormat, 0));
  return run ? cache_.insertRaster(key, std::move(run)) : nullptr;
}

void Renderer::drawText(const Font& font, int sizePx, std::string_view utf8, const PixelRect& rect, TextAlign align,
                        Color color) {
  if (measureOnly_) return;
  if (utf8.empty() || rect.width <= 0 || rect.height <= 0) return;
  const SDL_Color c = render_detail::toSdlColor(color);
  if (c.a == 0) return;
  const int wrap = static_cast<int>(std::floor(rect.width));
  const CpuRaster* run = textRaster(font, sizePx, utf8, wrap, align.horizontal);
  if (!run) return;
  const int tw = run->width(), th = run->height();
  // Work in whole frame pixels, y down, so glyphs stay crisp.
  const float s = scale_;
  const SDL_Rect box{static_cast<int>(std::lround(s * rect.x)),
                     static_cast<int>(std::lround(frameH_ - s * rect.y - s * rect.height)),
                     static_cast<int>(std::lround(s * rect.width)), static_cast<int>(std::lround(s * rect.height))};
  const int x = align.horizontal == HAlign::Left     ? box.x
                : align.horizontal == HAlign::Centre ? box.x + (box.w - tw) / 2
                                                     : box.x + box.w - tw;
  const int y = align.vertical == VAlign::Top      ? box.y
                : align.vertical == VAlign::Middle ? box.y + (box.h - th) / 2
                                                   : box.y + box.h - th;
  const SDL_Rect placed{x, y, tw, th};
  SDL_Rect visible;
  if (!SDL_IntersectRect(&placed, &box, &visible)) return;
  if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) {
    recordCopy(*run, SDL_Rect{visible.x - x, visible.y - y, visible.w, visible.h}, visible.x, visible.y, false, false);
    return;
  }
  CpuRaster* mapped =
      cache_.mappedRaster(TextureKeyView{font.id(), sizePx, wrap, static_cast<int>(align.horizontal), utf8});
  if (!mapped) return;
  const float vx = static_cast<float>(visible.x), vy = static_cast<float>(visible.y);
  const Vec2 corners[4] = {{vx, vy}, {vx + visible.w, vy}, {vx + visible.w, vy + visible.h}, {vx, vy + visible.h}};
  const std::uint32_t argb = static_cast<std::uint32_t>(c.a) << 24 | static_cast<std::uint32_t>(c.r) << 16 |
                             static_cast<std::uint32_t>(c.g) << 8 | c.b;
  recordMapped(*mapped, Affine2D::translation({static_cast<float>(-x), static_cast<float>(-y)}), corners, 4, argb);
}

bool Renderer::savePng(const std::string& path) {
  flush();
  if (std::string why; !render_detail::writePng(*canvas_, path, why)) {
    log::error("render: cannot save " + path + ": " + why);
    return false;
  }
  return true;
}

Color Renderer::readPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  if (scale_ == 1) return readFramePixel(x, y);
  auto under = [this](int v, int limit) {
    return std::min(limit - 1, static_cast<int>(std::floor((static_cast<float>(v) + 0.5f) * scale_)));
  };
  return readFramePixel(under(x, frameW_), under(y, frameH_));
}

Color Renderer::readFramePixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= frameW_ || y >= frameH_) return {0, 0, 0, 0};
  const_cast<Renderer*>(this)->flush();  // reading sees every draw made so far
  const SDL_Surface* s = canvas_.get();
  const Uint32 word =
      *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (frameH_ - 1 - y) * s->pitch + x * 4);
  SDL_Color c;
  SDL_GetRGBA(word, s->format, &c.r, &c.g, &c.b, &c.a);
  return render_detail::fromSdlColor(c);
}

Vec2 Renderer::windowToLogical(Vec2 windowPoint) const {
  if (presenter_) return presenter_->windowToLogical(windowPoint);
  return {windowPoint.x, height_ - windowPoint.y};
}

const void* Renderer::cachedSpriteRaster(const Sprite& sprite, int pixelWidth, int pixelHeight) const {
  return cache_.peek({sprite.id(), pixelWidth, pixelHeight, 0, {}});
}

}  // namespace fp
