#include "platform/render/CpuRaster.h"

#include <SDL.h>

#include "platform/render/RenderSupport.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// The eight-wide path is compiled for AVX2 on its own and picked at run time, so the build
// still runs on processors without it.
#if defined(__x86_64__) && defined(__GNUC__)
#define FP_RASTER_AVX2 1
#include <immintrin.h>
#else
#define FP_RASTER_AVX2 0
#endif

namespace fp {

namespace {

// Shorter clear stretches stay inside a blended run: a run switch costs more than they save. At
// least the widest vector, so a blended run's spill never reaches the next one (see vectorLength).
constexpr int kMinRun = 8;
// Opaque stretches shorter than this are blended too: eight-wide blending of a few vectors is
// cheaper than switching to a copy and back (measured on the game's art).
constexpr int kMinCopy = 32;

Uint32 alphaOf(Uint32 p) { return p >> 24; }

// SDL's ARGB8888 blend on this platform, bit for bit (see blendArgb).
Uint32 blendPixel(Uint32 s, Uint32 d) { return render_detail::blendArgb(s, d); }

#if defined(__SSE2__)
// Two pixels widened to 16-bit lanes (B, G, R, A each).
__m128i blendWide(__m128i s16, __m128i d16) {
  const __m128i ff = _mm_set1_epi16(255);
  const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
  const __m128i inv = _mm_sub_epi16(ff, a);
  const __m128i weight = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, ff));
  return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, weight), 8), _mm_srli_epi16(_mm_mullo_epi16(d16, inv), 8));
}

// blendPixel on four pixels at once.
__m128i blend4(__m128i s, __m128i d) {
  const __m128i zero = _mm_setzero_si128();
  __m128i out = _mm_packus_epi16(blendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                 blendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
  const __m128i a = _mm_srli_epi32(s, 24);
  const __m128i opaque = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
  const __m128i clear = _mm_cmpeq_epi32(a, zero);
  out = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, out));
  return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}

__m128i reversed(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)); }
__m128i load(const Uint32* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void store(Uint32* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

// A blended run may spill up to `room` pixels: past its end lie only opaque pixels (drawn again
// by their own copy) or clear ones (left alone), so rounding up to whole vectors is harmless.
// Those stretches are at least kMinRun long, so a spill never reaches the next blended run.
int vectorLength(int n, int room) {
#if defined(__SSE2__)
  return std::min(room, (n + 3) & ~3);
#else
  (void)room;
  return n;
#endif
}

// dst[i] = blend(src[i], dst[i]).
void blendForward(const Uint32* src, Uint32* dst, int n, int room) {
  n = vectorLength(n, room);
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) store(dst + i, blend4(load(src + i), load(dst + i)));
#endif
  for (; i < n; ++i) dst[i] = blendPixel(src[i], dst[i]);
}

// dst[i] = blend(srcEnd[-1 - i], dst[i]): a mirrored row.
void blendBackward(const Uint32* srcEnd, Uint32* dst, int n, int room) {
  n = vectorLength(n, room);
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) store(dst + i, blend4(reversed(load(srcEnd - i - 4)), load(dst + i)));
#endif
  for (; i < n; ++i) dst[i] = blendPixel(srcEnd[-1 - i], dst[i]);
}

// dst[i] = srcEnd[-1 - i].
void copyBackward(const Uint32* srcEnd, Uint32* dst, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) store(dst + i, reversed(load(srcEnd - i - 4)));
#endif
  for (; i < n; ++i) dst[i] = srcEnd[-1 - i];
}

// The four-wide loops above (the path for processors without AVX2), as the walkers call them.
struct BaselineKernel {
  static void blend(const Uint32* src, Uint32* dst, int n, int room) { blendForward(src, dst, n, room); }
  static void blendMirrored(const Uint32* srcEnd, Uint32* dst, int n, int room) { blendBackward(srcEnd, dst, n, room); }
  static void copy(const Uint32* src, Uint32* dst, int n) { std::memcpy(dst, src, static_cast<std::size_t>(n) * 4); }
  static void copyMirrored(const Uint32* srcEnd, Uint32* dst, int n) { copyBackward(srcEnd, dst, n); }
};

#if FP_RASTER_AVX2
#define FP_AVX2 [[gnu::target("avx2")]]

FP_AVX2 inline __m256i load8(const Uint32* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
FP_AVX2 inline void store8(Uint32* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
FP_AVX2 inline __m256i reversed8(__m256i v) {
  return _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// blendPixel on eight pixels at once, the same arithmetic as blend4. Each channel is widened to
// the high byte of a 16-bit lane, so one unsigned high multiply gives (c * weight) >> 8 exactly.
FP_AVX2 inline __m256i blend8(__m256i s, __m256i d) {
  const __m256i zero = _mm256_setzero_si256();
  // Each pixel's alpha into its four 16-bit lanes, for the pixels unpacklo and unpackhi widen.
  const __m256i alphaLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,  //
                                           3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i alphaHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,  //
                                           11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i alphaLane = _mm256_set1_epi64x(0x00ff000000000000);  // the source alpha is weighted by 255
  const __m256i ff = _mm256_set1_epi16(255);
  const __m256i aLo = _mm256_shuffle_epi8(s, alphaLo), aHi = _mm256_shuffle_epi8(s, alphaHi);
  const __m256i lo =
      _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, s), _mm256_or_si256(aLo, alphaLane)),
                       _mm256_mulhi_epu16(_mm256_unpacklo_epi8(zero, d), _mm256_sub_epi16(ff, aLo)));
  const __m256i hi =
      _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, s), _mm256_or_si256(aHi, alphaLane)),
                       _mm256_mulhi_epu16(_mm256_unpackhi_epi8(zero, d), _mm256_sub_epi16(ff, aHi)));
  const __m256i a = _mm256_srli_epi32(s, 24);
  __m256i out = _mm256_packus_epi16(lo, hi);
  out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
  return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, zero));
}

// Eight-wide while the spill room allows, then the four-wide and single-pixel steps for the rest.
struct Avx2Kernel {
  FP_AVX2 static void blend(const Uint32* src, Uint32* dst, int n, int room) {
    const int n8 = std::min(room, (n + 7) & ~7);
    int i = 0;
    for (; i + 8 <= n8; i += 8) store8(dst + i, blend8(load8(src + i), load8(dst + i)));
    if (i < n) blendForward(src + i, dst + i, n - i, room - i);
  }
  FP_AVX2 static void blendMirrored(const Uint32* srcEnd, Uint32* dst, int n, int room) {
    const int n8 = std::min(room, (n + 7) & ~7);
    int i = 0;
    for (; i + 8 <= n8; i += 8) store8(dst + i, blend8(reversed8(load8(srcEnd - i - 8)), load8(dst + i)));
    if (i < n) blendBackward(srcEnd - i, dst + i, n - i, room - i);
  }
  // Runs of eight or more end with one overlapping vector instead of a scalar tail.
  FP_AVX2 static void copy(const Uint32* src, Uint32* dst, int n) {
    if (n < 8) {
      std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
      return;
    }
    for (int i = 0; i < n - 8; i += 8) store8(dst + i, load8(src + i));
    store8(dst + n - 8, load8(src + n - 8));
  }
  FP_AVX2 static void copyMirrored(const Uint32* srcEnd, Uint32* dst, int n) {
    if (n < 8) {
      copyBackward(srcEnd, dst, n);
      return;
    }
    for (int i = 0; i < n - 8; i += 8) store8(dst + i, reversed8(load8(srcEnd - i - 8)));
    store8(dst + n - 8, reversed8(load8(srcEnd - n)));
  }
};
#endif

Uint32* rowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

using render_detail::RasterRun;

// One draw with the clipping worked out: frame rows [y0, y1) and raster columns [c0, c1).
struct Blit {
  const Uint8* pixels;  // raster rows
  int pitch;
  Uint8* frame;  // target rows
  int framePitch;
  const RasterRun* runs;
  const int* rowStart;
  int y0, y1;
  int rowBase;  // raster row of frame row dy: rowBase + dy, or rowBase - dy when mirrored
  int c0, c1;
  int shift;  // raster column c lands on frame column shift + c, or shift - 1 - c when mirrored
  bool flipX, flipY;
};

template <class Kernel>
[[gnu::always_inline]] inline void blendRows(const Blit& b) {
  for (int dy = b.y0; dy < b.y1; ++dy) {
    const int sy = b.flipY ? b.rowBase - dy : b.rowBase + dy;
    const Uint32* row = reinterpret_cast<const Uint32*>(b.pixels + static_cast<std::ptrdiff_t>(sy) * b.pitch);
    Uint32* out = reinterpret_cast<Uint32*>(b.frame + static_cast<std::ptrdiff_t>(dy) * b.framePitch);
    const RasterRun* const last = b.runs + b.rowStart[sy + 1];
    for (const RasterRun* run = b.runs + b.rowStart[sy]; run != last; ++run) {
      if (run->begin >= b.c1) break;
      const int begin = std::max(run->begin, b.c0), end = std::min(run->end, b.c1);
      if (begin >= end) continue;
      if (!b.flipX) {
        Uint32* d = out + b.shift + begin;
        if (run->opaque)
          Kernel::copy(row + begin, d, end - begin);
        else
          Kernel::blend(row + begin, d, end - begin, b.c1 - begin);
      } else {
        Uint32* d = out + b.shift - end;
        if (run->opaque)
          Kernel::copyMirrored(row + end, d, end - begin);
        else
          Kernel::blendMirrored(row + end, d, end - begin, end - b.c0);
      }
    }
  }
}

// The common draw, every column on the frame and not mirrored sideways: one flat pass over the
// runs of the visible rows, without a loop per row.
template <class Kernel>
[[gnu::always_inline]] inline void blendWholeRows(const Blit& b) {
  const int rowLo = b.flipY ? b.rowBase - b.y1 + 1 : b.rowBase + b.y0;
  const int rowHi = b.flipY ? b.rowBase - b.y0 + 1 : b.rowBase + b.y1;
  const RasterRun* const last = b.runs + b.rowStart[rowHi];
  // Frame row of raster row r: rowSign * r + rowOffset.
  const int rowSign = b.flipY ? -1 : 1, rowOffset = b.flipY ? b.rowBase : -b.rowBase;
  for (const RasterRun* run = b.runs + b.rowStart[rowLo]; run != last; ++run) {
    const Uint32* s = reinterpret_cast<const Uint32*>(b.pixels + static_cast<std::ptrdiff_t>(run->row) * b.pitch);
    Uint32* d =
        reinterpret_cast<Uint32*>(b.frame + static_cast<std::ptrdiff_t>(rowSign * run->row + rowOffset) * b.framePitch);
    const int n = run->end - run->begin;
    if (run->opaque)
      Kernel::copy(s + run->begin, d + b.shift + run->begin, n);
    else
      Kernel::blend(s + run->begin, d + b.shift + run->begin, n, b.c1 - run->begin);
  }
}

template <class Kernel>
[[gnu::always_inline]] inline void blendAny(const Blit& b, int width) {
  if (!b.flipX && b.c0 == 0 && b.c1 == width)
    blendWholeRows<Kernel>(b);
  else
    blendRows<Kernel>(b);
}

// Rows of one colour blended over the frame.
void fillRowsBaseline(Uint8* frame, int pitch, int rows, int n, Uint32 colour) {
  for (int r = 0; r < rows; ++r) {
    Uint32* d = reinterpret_cast<Uint32*>(frame + static_cast<std::ptrdiff_t>(r) * pitch);
    int i = 0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(colour));
    for (; i + 4 <= n; i += 4) store(d + i, blend4(s, load(d + i)));
#endif
    for (; i < n; ++i) d[i] = blendPixel(colour, d[i]);
  }
}

#if FP_RASTER_AVX2
FP_AVX2 void fillRowsAvx2(Uint8* frame, int pitch, int rows, int n, Uint32 colour) {
  const __m256i s = _mm256_set1_epi32(static_cast<int>(colour));
  for (int r = 0; r < rows; ++r) {
    Uint32* d = reinterpret_cast<Uint32*>(frame + static_cast<std::ptrdiff_t>(r) * pitch);
    int i = 0;
    for (; i + 8 <= n; i += 8) store8(d + i, blend8(s, load8(d + i)));
    for (; i < n; ++i) d[i] = blendPixel(colour, d[i]);
  }
}
#endif

[[gnu::flatten]] void blendRowsBaseline(const Blit& b, int width) { blendAny<BaselineKernel>(b, width); }

#if FP_RASTER_AVX2
[[gnu::flatten]] FP_AVX2 void blendRowsAvx2(const Blit& b, int width) { blendAny<Avx2Kernel>(b, width); }
#endif

}  // namespace

CpuRaster::CpuRaster(SurfacePtr pixels) : pixels_(std::move(pixels)), serial_(render_detail::nextOwnerId()) {
  const int w = width(), h = height();
  rowStart_.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    rowStart_.push_back(static_cast<int>(runs_.size()));
    const Uint32* row = rowOf(pixels_.get(), y);
    int blendBegin = -1;  // start of the blended run being gathered
    auto closeBlend = [&](int end) {
      if (blendBegin >= 0) runs_.push_back({y, blendBegin, end, false});
      blendBegin = -1;
    };
    for (int x = 0; x < w;) {
      const Uint32 a = alphaOf(row[x]);
      const bool partial = a != 0 && a != 255;
      int end = x + 1;
      while (end < w && (partial ? alphaOf(row[end]) != 0 && alphaOf(row[end]) != 255 : alphaOf(row[end]) == a)) ++end;
      if (a != 255) opaque_ = false;
      if (!partial && end - x >= (a == 255 ? kMinCopy : kMinRun)) {
        closeBlend(x);
        if (a == 255) runs_.push_back({y, x, end, true});
      } else if (blendBegin < 0) {
        blendBegin = x;
      }
      x = end;
    }
    closeBlend(w);
  }
  rowStart_.push_back(static_cast<int>(runs_.size()));
}

int CpuRaster::width() const { return pixels_->w; }
int CpuRaster::height() const { return pixels_->h; }

CpuRaster::~CpuRaster() {
  if (texture_) SDL_DestroyTexture(texture_);
}

std::size_t CpuRaster::bytes() const {
  const std::size_t one = static_cast<std::size_t>(width()) * height() * 4;
  return one + (texture_ ? one : 0) + premultiplied_.size() * 4;
}

SDL_Texture* CpuRaster::texture(SDL_Renderer* renderer) {
  if (texture_) return texture_;
  texture_ = SDL_CreateTextureFromSurface(renderer, pixels_.get());
  if (texture_) {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  return texture_;
}

bool CpuRaster::hasAvx2() {
#if FP_RASTER_AVX2
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

void CpuRaster::blendInto(SDL_Surface* target, const SDL_Rect& src, int x, int y, bool flipX, bool flipY,
                          Kernel kernel) const {
  const SDL_Rect& clip = target->clip_rect;
  const int x0 = std::max(x, clip.x), x1 = std::min(x + src.w, clip.x + clip.w);
  // Frame rows whose raster row exists: the rect may overhang the raster by a rounding pixel.
  const int rowBase = flipY ? src.y + src.h - 1 + y : src.y - y;
  const int top = flipY ? rowBase - height() + 1 : -rowBase, bottom = flipY ? rowBase + 1 : height() - rowBase;
  const int y0 = std::max({y, clip.y, top}), y1 = std::min({y + src.h, clip.y + clip.h, bottom});
  if (x0 >= x1 || y0 >= y1) return;
  // The source columns that land on [x0, x1).
  const int first = flipX ? src.x + src.w - (x1 - x) : src.x + (x0 - x);
  const Blit blit{static_cast<const Uint8*>(pixels_->pixels),
                  pixels_->pitch,
                  static_cast<Uint8*>(target->pixels),
                  target->pitch,
                  runs_.data(),
                  rowStart_.data(),
                  y0,
                  y1,
                  rowBase,
                  std::max(first, 0),
                  std::min(first + (x1 - x0), width()),
                  flipX ? x + src.x + src.w : x - src.x,
                  flipX,
                  flipY};
  if (blit.c0 >= blit.c1) return;
#if FP_RASTER_AVX2
  if (kernel == Kernel::Avx2 || (kernel == Kernel::Best && hasAvx2())) {
    blendRowsAvx2(blit, width());
    return;
  }
#endif
  (void)kernel;
  blendRowsBaseline(blit, width());
}

namespace {
Uint32 coverPixel(std::uint8_t c, Uint32 rgb, int alpha) {
  return rgb | static_cast<Uint32>((alpha * c + 127) / 255) << 24;
}

#if FP_RASTER_AVX2
FP_AVX2 void blendCoverageAvx2(Uint32* out, std::uint8_t* cover, int n, Uint32 rgb, int alpha) {
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(rgb)), weight = _mm256_set1_epi32(alpha);
  const __m256i half = _mm256_set1_epi32(127), div = _mm256_set1_epi32(0x8081);
  int x = 0;
  for (; x + 8 <= n; x += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, cover + x, 8);
    if (!bytes) continue;
    std::memset(cover + x, 0, 8);
    const __m256i c = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
    // (alpha * c + 127) / 255, exactly, for values below 2^16.
    const __m256i a = _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(c, weight), half), div), 23);
    const __m256i src = _mm256_or_si256(colour, _mm256_slli_epi32(a, 24));
    store8(out + x, blend8(src, load8(out + x)));
  }
  for (; x < n; ++x) {
    if (!cover[x]) continue;
    out[x] = blendPixel(coverPixel(cover[x], rgb, alpha), out[x]);
    cover[x] = 0;
  }
}
#endif
}  // namespace

void render_detail::blendCoverage(std::uint32_t* out, std::uint8_t* cover, int n, std::uint32_t rgb, int alpha) {
#if FP_RASTER_AVX2
  if (CpuRaster::hasAvx2()) {
    blendCoverageAvx2(out, cover, n, rgb, alpha);
    return;
  }
#endif
  for (int x = 0; x < n; ++x) {
    if (!cover[x]) continue;
    out[x] = blendPixel(coverPixel(cover[x], rgb, alpha), out[x]);
    cover[x] = 0;
  }
}

void CpuRaster::fillRect(SDL_Surface* target, const SDL_Rect& rect, std::uint32_t argb, Kernel kernel) {
  SDL_Rect r;
  if (!SDL_IntersectRect(&rect, &target->clip_rect, &r)) return;
  const Uint32 alpha = alphaOf(argb);
  if (alpha == 0) return;
  if (alpha == 255) {
    SDL_FillRect(target, &r, argb);
    return;
  }
  Uint8* first = static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(r.y) * target->pitch + r.x * 4;
#if FP_RASTER_AVX2
  if (kernel == Kernel::Avx2 || (kernel == Kernel::Best && hasAvx2())) {
    fillRowsAvx2(first, target->pitch, r.h, r.w, argb);
    return;
  }
#endif
  (void)kernel;
  fillRowsBaseline(first, target->pitch, r.h, r.w, argb);
}

}  // namespace fp
