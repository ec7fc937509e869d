// Rotated, scaled, mirrored and tinted draws of a CPU raster, and filled polygons: the frame is
// walked row by row over the pixels whose centres fall inside the drawn shape, and each one is
// sampled back from the raster.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/CpuRaster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time with AVX2, compiled on its own and picked at run time like the blend.
#if defined(__x86_64__) && defined(__GNUC__)
#define FP_SAMPLE_AVX2 1
#include <immintrin.h>
#else
#define FP_SAMPLE_AVX2 0
#endif

namespace fp {

namespace {

constexpr int kMaxCorners = 16;

// Calls span(y, x0, x1) for every frame row y whose pixel centres [x0, x1) lie inside the
// polygon (even-odd rule, so a shape that is not convex is filled right), within clip.
template <class Span>
void forEachSpan(const SDL_Rect& clip, const Vec2* poly, int n, Span&& span) {
  if (n < 3 || n > kMaxCorners) return;
  float minY = poly[0].y, maxY = poly[0].y;
  for (int i = 1; i < n; ++i) {
    minY = std::min(minY, poly[i].y);
    maxY = std::max(maxY, poly[i].y);
  }
  auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
  const int y0 = std::max(clip.y, whole(std::ceil(minY - 0.5f)));
  const int y1 = std::min(clip.y + clip.h, whole(std::ceil(maxY - 0.5f)));
  float xs[kMaxCorners];
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f;
    int k = 0;
    for (int i = 0; i < n; ++i) {
      const Vec2 p = poly[i], q = poly[(i + 1) % n];
      if ((p.y <= py) == (q.y <= py)) continue;
      const float x = p.x + (py - p.y) * (q.x - p.x) / (q.y - p.y);
      int j = k++;
      for (; j > 0 && xs[j - 1] > x; --j) xs[j] = xs[j - 1];
      xs[j] = x;
    }
    for (int j = 0; j + 1 < k; j += 2) {
      const int x0 = std::max(clip.x, whole(std::ceil(xs[j] - 0.5f)));
      const int x1 = std::min(clip.x + clip.w, whole(std::ceil(xs[j + 1] - 0.5f)));
      if (x0 < x1) span(y, x0, x1);
    }
  }
}

Uint32* rowOf(SDL_Surface* s, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
}

// One row of a mapped draw: texel-centre coordinates in 16.16 fixed point at the first pixel
// and their step per pixel.
struct MappedRow {
  const Uint32* pixels;  // premultiplied raster
  int width, height;
  std::int64_t u, v, du, dv;
};

// Texel column (or row) pair around fixed coordinate c, clamped to the edge, and the fraction
// (7 bits) between them.
inline void around(std::int64_t c, int size, int& i0, int& i1, int& frac) {
  const std::int64_t i = c >> 16;
  frac = static_cast<int>((c >> 9) & 127);
  if (i < 0) {
    i0 = i1 = 0;
  } else if (i >= size - 1) {
    i0 = i1 = size - 1;
  } else {
    i0 = static_cast<int>(i);
    i1 = i0 + 1;
  }
}

#if defined(__SSE2__)
// x / 255, rounded, for x up to 255 * 255 in every 16-bit lane.
inline __m128i div255(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Premultiplied colour c (16-bit lanes B G R A) over straight frame pixel d.
inline Uint32 over(__m128i c, Uint32 d) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), _mm_shufflelo_epi16(c, 0xFF));
  const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
  const __m128i out = _mm_add_epi16(c, div255(_mm_mullo_epi16(dst, inv)));
  return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

template <bool Tinted>
void drawRow(const MappedRow& r, Uint32* out, int n, __m128i mod) {
  const __m128i zero = _mm_setzero_si128();
  std::int64_t u = r.u, v = r.v;
  for (int i = 0; i < n; ++i, u += r.du, v += r.dv) {
    int x0, x1, fx, y0, y1, fy;
    around(u, r.width, x0, x1, fx);
    around(v, r.height, y0, y1, fy);
    const Uint32* row0 = r.pixels + static_cast<std::ptrdiff_t>(y0) * r.width;
    const Uint32* row1 = r.pixels + static_cast<std::ptrdiff_t>(y1) * r.width;
    const std::uint64_t top = row0[x0] | static_cast<std::uint64_t>(row0[x1]) << 32;
    const std::uint64_t bottom = row1[x0] | static_cast<std::uint64_t>(row1[x1]) << 32;
    if ((top | bottom) == 0) continue;  // clear all round
    const __m128i t0 = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(top)), zero);
    const __m128i t1 = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bottom)), zero);
    // Down, then across; the shifts floor, so a value never leaves the range of its texels.
    const __m128i col = _mm_add_epi16(t0, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(t1, t0), _mm_set1_epi16(static_cast<short>(fy))), 7));
    const __m128i right = _mm_srli_si128(col, 8);
    __m128i c = _mm_add_epi16(col, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, col), _mm_set1_epi16(static_cast<short>(fx))), 7));
    if constexpr (Tinted) c = div255(_mm_mullo_epi16(c, mod));
    out[i] = over(c, out[i]);
  }
}

#if FP_SAMPLE_AVX2 && defined(__SSE2__)
#define FP_AVX2 [[gnu::target("avx2")]]

FP_AVX2 inline __m256i div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The texel pair (i, i + 1) and weight (0..128) for eight fixed coordinates. Outside the raster
// the pair next to the edge is taken with weight 0 or 128, which gives the edge texel exactly, as
// clamping both texels to it does; so every load can read two neighbouring texels at once.
FP_AVX2 inline void pairs8(__m256i c, int size, __m256i& index, __m256i& weight) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i last = _mm256_set1_epi32(size - 2);
  const __m256i i = _mm256_srai_epi32(c, 16);
  __m256i f = _mm256_and_si256(_mm256_srli_epi32(c, 9), _mm256_set1_epi32(127));
  f = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, i), f);
  weight = _mm256_blendv_epi8(f, _mm256_set1_epi32(128), _mm256_cmpgt_epi32(i, last));
  index = _mm256_min_epi32(_mm256_max_epi32(i, zero), last);
}

// Four pixels sampled, as 16-bit lanes B G R A of pixels [0 1 | 2 3]. top and bottom hold each
// pixel's texel pair (left in the low half) from the upper and lower row; fy and fx are the eight
// pixels' weights, with `group` (0 or 4) the first of the four.
template <int Group>
FP_AVX2 inline __m256i sample4(__m256i top, __m256i bottom, __m256i fy, __m256i fx) {
  const __m256i zero = _mm256_setzero_si256();
  // Weights as 16-bit pairs, then spread: unpacklo_epi8 holds pixels 0 and 2 of the four, unpackhi 1 and 3.
  fy = _mm256_or_si256(fy, _mm256_slli_epi32(fy, 16));
  fx = _mm256_or_si256(fx, _mm256_slli_epi32(fx, 16));
  const __m256i fyLo = _mm256_permutevar8x32_epi32(fy, _mm256_setr_epi32(Group, Group, Group, Group, Group + 2,
                                                                          Group + 2, Group + 2, Group + 2));
  const __m256i fyHi = _mm256_permutevar8x32_epi32(fy, _mm256_setr_epi32(Group + 1, Group + 1, Group + 1, Group + 1,
                                                                          Group + 3, Group + 3, Group + 3, Group + 3));
  const __m256i fxAll = _mm256_permutevar8x32_epi32(fx, _mm256_setr_epi32(Group, Group, Group + 1, Group + 1, Group + 2,
                                                                           Group + 2, Group + 3, Group + 3));
  // Down, then across, flooring as the four-wide path does.
  const __m256i tLo = _mm256_unpacklo_epi8(top, zero), tHi = _mm256_unpackhi_epi8(top, zero);
  const __m256i bLo = _mm256_unpacklo_epi8(bottom, zero), bHi = _mm256_unpackhi_epi8(bottom, zero);
  const __m256i colLo = _mm256_add_epi16(tLo, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bLo, tLo), fyLo), 7));
  const __m256i colHi = _mm256_add_epi16(tHi, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(bHi, tHi), fyHi), 7));
  const __m256i left = _mm256_unpacklo_epi64(colLo, colHi), right = _mm256_unpackhi_epi64(colLo, colHi);
  return _mm256_add_epi16(left, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(right, left), fxAll), 7));
}

// Premultiplied colours c (16-bit lanes, pixels [0 1 | 2 3]) over four straight frame pixels d.
FP_AVX2 inline __m256i over4(__m256i c, __m128i d) {
  const __m256i dst = _mm256_cvtepu8_epi16(d);
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(255), _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF));
  return _mm256_add_epi16(c, div255x16(_mm256_mullo_epi16(dst, inv)));
}

// Whether the coordinates of n pixels from the row's start fit the eight-wide path's 32-bit lanes.
[[gnu::always_inline]] inline bool fitsLanes(const MappedRow& r, int n) {
  constexpr std::int64_t kLimit = std::int64_t{1} << 30;
  auto fits = [](std::int64_t c) { return c > -kLimit && c < kLimit; };
  return fits(r.u) && fits(r.v) && fits(r.u + (n - 1) * r.du) && fits(r.v + (n - 1) * r.dv);
}

// drawRow eight pixels at a time, pixel for pixel the same; a short last group is masked.
template <bool Tinted>
FP_AVX2 void drawRowAvx2(const MappedRow& r, Uint32* out, int n, __m128i mod) {
  if (r.width < 2 || r.height < 2 || !fitsLanes(r, (n + 7) & ~7)) {
    drawRow<Tinted>(r, out, n, mod);
    return;
  }
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du = _mm256_set1_epi32(static_cast<int>(r.du)), dv = _mm256_set1_epi32(static_cast<int>(r.dv));
  __m256i u = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(r.u)), _mm256_mullo_epi32(steps, du));
  __m256i v = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(r.v)), _mm256_mullo_epi32(steps, dv));
  const __m256i du8 = _mm256_slli_epi32(du, 3), dv8 = _mm256_slli_epi32(dv, 3);
  const __m256i width = _mm256_set1_epi32(r.width);
  const __m256i tint = _mm256_broadcastsi128_si256(_mm_unpacklo_epi64(mod, mod));
  const auto* texels = reinterpret_cast<const long long*>(r.pixels);
  for (int i = 0; i < n; i += 8, u = _mm256_add_epi32(u, du8), v = _mm256_add_epi32(v, dv8)) {
    __m256i ix, fx, iy, fy;
    pairs8(u, r.width, ix, fx);
    pairs8(v, r.height, iy, fy);
    // Pixels past the row's end sample clamped texels too; only their stores are masked off.
    const __m256i upper = _mm256_add_epi32(_mm256_mullo_epi32(iy, width), ix);
    const __m256i lower = _mm256_add_epi32(upper, width);
    const __m256i t0 = _mm256_i32gather_epi64(texels, _mm256_castsi256_si128(upper), 4);
    const __m256i t1 = _mm256_i32gather_epi64(texels, _mm256_extracti128_si256(upper, 1), 4);
    const __m256i b0 = _mm256_i32gather_epi64(texels, _mm256_castsi256_si128(lower), 4);
    const __m256i b1 = _mm256_i32gather_epi64(texels, _mm256_extracti128_si256(lower, 1), 4);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t0, t1), _mm256_or_si256(b0, b1));
    if (_mm256_testz_si256(any, any)) continue;  // clear all round
    __m256i c0 = sample4<0>(t0, b0, fy, fx), c1 = sample4<4>(t1, b1, fy, fx);
    if constexpr (Tinted) {
      c0 = div255x16(_mm256_mullo_epi16(c0, tint));
      c1 = div255x16(_mm256_mullo_epi16(c1, tint));
    }
    auto* at = reinterpret_cast<__m256i*>(out + i);
    const bool whole = n - i >= 8;
    const __m256i keep = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), steps);
    const __m256i dst = whole ? _mm256_loadu_si256(at) : _mm256_maskload_epi32(reinterpret_cast<const int*>(at), keep);
    const __m256i packed = _mm256_packus_epi16(over4(c0, _mm256_castsi256_si128(dst)), over4(c1, _mm256_extracti128_si256(dst, 1)));
    const __m256i res = _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0));
    if (whole) _mm256_storeu_si256(at, res);
    else _mm256_maskstore_epi32(reinterpret_cast<int*>(at), keep, res);
  }
}
#endif
#else
inline int div255(int x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

template <bool Tinted>
void drawRow(const MappedRow& r, Uint32* out, int n, const int* mod) {
  std::int64_t u = r.u, v = r.v;
  for (int i = 0; i < n; ++i, u += r.du, v += r.dv) {
    int x0, x1, fx, y0, y1, fy;
    around(u, r.width, x0, x1, fx);
    around(v, r.height, y0, y1, fy);
    const Uint32* row0 = r.pixels + static_cast<std::ptrdiff_t>(y0) * r.width;
    const Uint32* row1 = r.pixels + static_cast<std::ptrdiff_t>(y1) * r.width;
    const Uint32 p00 = row0[x0], p10 = row0[x1], p01 = row1[x0], p11 = row1[x1];
    if ((p00 | p10 | p01 | p11) == 0) continue;
    int c[4];
    for (int k = 0; k < 4; ++k) {
      const int s = 8 * k;
      auto ch = [s](Uint32 p) { return static_cast<int>((p >> s) & 255); };
      const int left = ch(p00) + (((ch(p01) - ch(p00)) * fy) >> 7);
      const int right = ch(p10) + (((ch(p11) - ch(p10)) * fy) >> 7);
      c[k] = left + (((right - left) * fx) >> 7);
      if (Tinted) c[k] = div255(c[k] * mod[k]);
    }
    const Uint32 d = out[i];
    Uint32 res = 0;
    for (int k = 0; k < 4; ++k)
      res |= static_cast<Uint32>(std::min(255, c[k] + div255(static_cast<int>((d >> (8 * k)) & 255) * (255 - c[3]))))
             << (8 * k);
    out[i] = res;
  }
}
#endif

// 16.16 fixed point, in 64 bits so that a whole row's coordinates fit however far it reaches.
std::int64_t fixed(float v) { return std::llround(static_cast<double>(std::clamp(v, -1e9f, 1e9f)) * 65536); }

}  // namespace

void CpuRaster::makeMappedCopy() const {
  if (!premultiplied_.empty()) return;
  const int w = width(), h = height();
  premultiplied_.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    const Uint32* row = rowOf(pixels_.get(), y);
    Uint32* out = premultiplied_.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      if (a == 255 || a == 0) {
        out[x] = a ? p : 0;
        continue;
      }
      auto pm = [&](int s) { return (((p >> s) & 255) * a + 127) / 255 << s; };
      out[x] = a << 24 | pm(16) | pm(8) | pm(0);
    }
  }
}

void CpuRaster::drawMapped(SDL_Surface* target, const Affine2D& frameToRaster, const Vec2* polygon, int corners,
                           std::uint32_t tint, Kernel kernel) const {
  const Uint32 tintAlpha = tint >> 24;
  if (tintAlpha == 0) return;
  makeMappedCopy();
  // The tint on premultiplied colour: each channel times its tint and the tint's alpha.
  int mod[4];
  for (int k = 0; k < 3; ++k) mod[k] = static_cast<int>((((tint >> (8 * k)) & 255) * tintAlpha + 127) / 255);
  mod[3] = static_cast<int>(tintAlpha);
  const bool tinted = tint != 0xffffffffu;
  MappedRow row{premultiplied_.data(), width(), height(), 0, 0, fixed(frameToRaster.a), fixed(frameToRaster.b)};
#if defined(__SSE2__)
  const __m128i m = _mm_setr_epi16(static_cast<short>(mod[0]), static_cast<short>(mod[1]), static_cast<short>(mod[2]),
                                   static_cast<short>(mod[3]), 0, 0, 0, 0);
#else
  const int* m = mod;
#endif
  const bool avx2 = kernel == Kernel::Avx2 || (kernel == Kernel::Best && hasAvx2());
  (void)avx2;
  forEachSpan(target->clip_rect, polygon, corners, [&](int y, int x0, int x1) {
    // Texel centres sit at whole coordinates: the sample of pixel centre p is frameToRaster(p) - 0.5.
    // Each row starts from its column 0 and steps, so a pixel samples the same point however the
    // row is clipped.
    const Vec2 at = frameToRaster.apply({0.5f, y + 0.5f});
    row.u = fixed(at.x - 0.5f) + x0 * row.du;
    row.v = fixed(at.y - 0.5f) + x0 * row.dv;
    Uint32* out = rowOf(target, y) + x0;
#if FP_SAMPLE_AVX2 && defined(__SSE2__)
    if (avx2) {
      if (tinted)
        drawRowAvx2<true>(row, out, x1 - x0, m);
      else
        drawRowAvx2<false>(row, out, x1 - x0, m);
      return;
    }
#endif
    if (tinted)
      drawRow<true>(row, out, x1 - x0, m);
    else
      drawRow<false>(row, out, x1 - x0, m);
  });
}

void CpuRaster::fillShape(SDL_Surface* target, const Vec2* polygon, int corners, std::uint32_t argb) {
  if ((argb >> 24) == 0) return;
  forEachSpan(target->clip_rect, polygon, corners,
              [&](int y, int x0, int x1) { fillRect(target, SDL_Rect{x0, y, x1 - x0, 1}, argb); });
}

}  // namespace fp
