#include "platform/render/CpuRaster.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fp {

namespace {

// Shorter clear or opaque stretches stay inside a blended run: a run switch costs more than they save.
constexpr int kMinRun = 8;

Uint32 alphaOf(Uint32 p) { return p >> 24; }

// SDL's ARGB8888 blend on this platform, bit for bit: each colour channel s*a/256 + d*(255-a)/256
// (alpha: a*255/256 + da*(255-a)/256), both terms floored; opaque source is copied, clear is skipped.
Uint32 blendPixel(Uint32 s, Uint32 d) {
  const Uint32 a = alphaOf(s);
  if (a == 0) return d;
  if (a == 255) return s;
  const Uint32 inv = 255 - a;
  Uint32 out = ((a * 255 >> 8) + (alphaOf(d) * inv >> 8)) << 24;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((s >> shift) & 255) * a >> 8) + (((d >> shift) & 255) * inv >> 8)) << shift;
  return out;
}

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

Uint32* rowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

}  // namespace

CpuRaster::CpuRaster(SurfacePtr pixels) : pixels_(std::move(pixels)) {
  const int w = width(), h = height();
  rowStart_.reserve(static_cast<std::size_t>(h) + 1);
  for (int y = 0; y < h; ++y) {
    rowStart_.push_back(static_cast<int>(runs_.size()));
    const Uint32* row = rowOf(pixels_.get(), y);
    int blendBegin = -1;  // start of the blended run being gathered
    auto closeBlend = [&](int end) {
      if (blendBegin >= 0) runs_.push_back({blendBegin, end, false});
      blendBegin = -1;
    };
    for (int x = 0; x < w;) {
      const Uint32 a = alphaOf(row[x]);
      const bool partial = a != 0 && a != 255;
      int end = x + 1;
      while (end < w && (partial ? alphaOf(row[end]) != 0 && alphaOf(row[end]) != 255 : alphaOf(row[end]) == a)) ++end;
      if (a != 255) opaque_ = false;
      if (!partial && end - x >= kMinRun) {
        closeBlend(x);
        if (a == 255) runs_.push_back({x, end, true});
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
  return texture_ ? 2 * one : one;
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

void CpuRaster::blendInto(SDL_Surface* target, const SDL_Rect& src, int x, int y, bool flipX, bool flipY) const {
  const SDL_Rect& clip = target->clip_rect;
  const int x0 = std::max(x, clip.x), x1 = std::min(x + src.w, clip.x + clip.w);
  const int y0 = std::max(y, clip.y), y1 = std::min(y + src.h, clip.y + clip.h);
  if (x0 >= x1 || y0 >= y1) return;
  // The source columns that land on [x0, x1).
  const int first = flipX ? src.x + src.w - (x1 - x) : src.x + (x0 - x);
  const int c0 = std::max(first, 0), c1 = std::min(first + (x1 - x0), width());
  for (int dy = y0; dy < y1; ++dy) {
    const int sy = flipY ? src.y + src.h - 1 - (dy - y) : src.y + (dy - y);
    if (sy < 0 || sy >= height()) continue;
    const Uint32* row = rowOf(pixels_.get(), sy);
    Uint32* out = rowOf(target, dy);
    for (int i = rowStart_[sy]; i < rowStart_[sy + 1]; ++i) {
      const Run& run = runs_[i];
      if (run.begin >= c1) break;
      const int b = std::max(run.begin, c0), e = std::min(run.end, c1);
      if (b >= e) continue;
      if (!flipX) {
        Uint32* d = out + x + (b - src.x);
        if (run.opaque)
          std::memcpy(d, row + b, static_cast<std::size_t>(e - b) * 4);
        else
          blendForward(row + b, d, e - b, c1 - b);
      } else {
        Uint32* d = out + x + (src.x + src.w - e);
        if (run.opaque)
          copyBackward(row + e, d, e - b);
        else
          blendBackward(row + e, d, e - b, e - c0);
      }
    }
  }
}

}  // namespace fp
