#include "platform/render/PolylineRaster.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"

namespace fp {

namespace {

// Points closer to the chord between their neighbours than this are dropped: a drawn path
// sampled every pixel or two then costs a segment per bend, not per sample.
constexpr float kMergeTolerancePx = 0.15f;

// The columns [lo, hi] of row centre py where a segment from a along dir (length len) can
// reach within reach of the segment's axis and ends.
bool rowSpan(Vec2 a, Vec2 dir, float len, float reach, float py, float& lo, float& hi) {
  const Vec2 normal{-dir.y, dir.x};
  lo = -1e30f;
  hi = 1e30f;
  // normal.(p - a) in [-reach, reach] and dir.(p - a) in [-reach, len + reach], each linear in px.
  auto clip = [&](float coef, float offset, float min, float max) {
    if (std::fabs(coef) < 1e-6f) return offset >= min && offset <= max;
    float x0 = (min - offset) / coef, x1 = (max - offset) / coef;
    if (x0 > x1) std::swap(x0, x1);
    lo = std::max(lo, a.x + x0);
    hi = std::min(hi, a.x + x1);
    return lo <= hi;
  };
  const float dy = py - a.y;
  return clip(normal.x, normal.y * dy, -reach, reach) && clip(dir.x, dir.y * dy, -reach, len + reach);
}

// One segment as seen from one row of pixels: every coordinate relative to the segment's start.
struct SegmentRow {
  float ax, ry;           // start x; row centre minus start y
  float dirX, dirY;       // unit direction
  float len, invLen;
  float halfStart, halfGrowth;  // half width at the start, and its change to the end
  float tStart, tGrowth;  // place along the line at the start, and its change to the end
  bool flatStart, flatEnd;
};

// Cover of pixel column x: the distance to the segment against the half width there, with a
// one-pixel ramp; t is where along the line the nearest point lies.
inline float coverAt(const SegmentRow& s, float px, float& t) {
  const float rx = px - s.ax;
  const float proj = rx * s.dirX + s.ry * s.dirY, perp = s.ry * s.dirX - rx * s.dirY;
  const float u = std::clamp(proj * s.invLen, 0.0f, 1.0f);
  const float off = proj - u * s.len;
  float c = s.halfStart + s.halfGrowth * u - std::sqrt(perp * perp + off * off) + 0.5f;
  if (s.flatStart) c = std::min(c, proj + 0.5f);
  if (s.flatEnd) c = std::min(c, s.len - proj + 0.5f);
  t = s.tStart + s.tGrowth * u;
  return c;
}

// Raises cover[x] (and sets param[x]) for columns [x, end); returns the first column not done.
int coverColumnsScalar(const SegmentRow& s, int x, int end, std::uint8_t* cover, std::uint16_t* param) {
  for (; x < end; ++x) {
    float t;
    const float c = coverAt(s, x + 0.5f, t);
    if (c <= 0) continue;
    const auto v = static_cast<std::uint8_t>(std::min(255.0f, c * 255 + 0.5f));
    if (v <= cover[x]) continue;
    cover[x] = v;
    if (param) param[x] = static_cast<std::uint16_t>(t * 65535 + 0.5f);
  }
  return end;
}

#if defined(__x86_64__) && defined(__GNUC__)
#define FP_LINE_AVX2 1
// The same arithmetic eight columns at a time; whole vectors only (may run past end, never past limit).
[[gnu::target("avx2,fma")]] int coverColumnsAvx2(const SegmentRow& s, int x, int end, int limit, std::uint8_t* cover,
                                                 std::uint16_t* param) {
  const __m256 lane = _mm256_setr_ps(0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f);
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1), half = _mm256_set1_ps(0.5f);
  const __m256 dirX = _mm256_set1_ps(s.dirX), dirY = _mm256_set1_ps(s.dirY), ax = _mm256_set1_ps(s.ax);
  const __m256 ryDirY = _mm256_set1_ps(s.ry * s.dirY), ryDirX = _mm256_set1_ps(s.ry * s.dirX);
  const __m256 len = _mm256_set1_ps(s.len), invLen = _mm256_set1_ps(s.invLen);
  const __m256 halfStart = _mm256_set1_ps(s.halfStart + 0.5f), halfGrowth = _mm256_set1_ps(s.halfGrowth);
  const __m256 k255 = _mm256_set1_ps(255), k65535 = _mm256_set1_ps(65535);
  const __m256 tStart = _mm256_set1_ps(s.tStart), tGrowth = _mm256_set1_ps(s.tGrowth);
  for (; x < end && x + 8 <= limit; x += 8) {
    const __m256 rx = _mm256_sub_ps(_mm256_add_ps(_mm256_set1_ps(static_cast<float>(x)), lane), ax);
    const __m256 proj = _mm256_fmadd_ps(rx, dirX, ryDirY);
    const __m256 perp = _mm256_fnmadd_ps(rx, dirY, ryDirX);
    const __m256 u = _mm256_min_ps(one, _mm256_max_ps(zero, _mm256_mul_ps(proj, invLen)));
    const __m256 off = _mm256_fnmadd_ps(u, len, proj);
    const __m256 dist = _mm256_sqrt_ps(_mm256_fmadd_ps(perp, perp, _mm256_mul_ps(off, off)));
    __m256 c = _mm256_sub_ps(_mm256_fmadd_ps(halfGrowth, u, halfStart), dist);
    if (s.flatStart) c = _mm256_min_ps(c, _mm256_add_ps(proj, half));
    if (s.flatEnd) c = _mm256_min_ps(c, _mm256_add_ps(_mm256_sub_ps(len, proj), half));
    c = _mm256_min_ps(k255, _mm256_max_ps(zero, _mm256_fmadd_ps(c, k255, half)));
    const __m256i v32 = _mm256_cvttps_epi32(c);
    const __m128i v16 = _mm_packus_epi32(_mm256_castsi256_si128(v32), _mm256_extracti128_si256(v32, 1));
    const __m128i v8 = _mm_packus_epi16(v16, v16);
    const __m128i old = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cover + x));
    const __m128i raised = _mm_max_epu8(v8, old);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(cover + x), raised);
    if (param) {
      const __m128i grew = _mm_andnot_si128(_mm_cmpeq_epi8(raised, old), _mm_set1_epi8(-1));
      if (_mm_movemask_epi8(_mm_unpacklo_epi8(grew, grew)) == 0) continue;
      const __m256 t = _mm256_fmadd_ps(_mm256_fmadd_ps(tGrowth, u, tStart), k65535, half);
      const __m256i t32 = _mm256_cvttps_epi32(t);
      const __m128i t16 = _mm_packus_epi32(_mm256_castsi256_si128(t32), _mm256_extracti128_si256(t32, 1));
      const __m128i was = _mm_loadu_si128(reinterpret_cast<const __m128i*>(param + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(param + x), _mm_blendv_epi8(was, t16, _mm_unpacklo_epi8(grew, grew)));
    }
  }
  return x;
}
#else
#define FP_LINE_AVX2 0
#endif

}  // namespace

void PolylineRaster::fitTo(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  cover_.assign(static_cast<std::size_t>(width) * height, 0);
  param_.clear();
  rowBegin_.assign(static_cast<std::size_t>(height), INT_MAX);
  rowEnd_.assign(static_cast<std::size_t>(height), INT_MIN);
}

void PolylineRaster::draw(SDL_Surface* target, std::span<const Vec2> input, const PolylineStyle& style) {
  const int w = target->w, h = target->h;
  points_.clear();
  along_.clear();
  for (Vec2 p : input) {
    const Vec2 q{p.x, h - p.y};
    if (!points_.empty() && (q - points_.back()).sqrLength() <= 1e-8f) continue;
    along_.push_back(points_.empty() ? 0 : along_.back() + Vec2::distance(points_.back(), q));
    points_.push_back(q);
  }
  if (points_.size() < 2) return;
  const float total = along_.back();
  // Drop points that lie on the chord: a curve of length L over a chord c strays at most
  // sqrt(L^2 - c^2) / 2 from it.
  std::size_t kept = 1;
  for (std::size_t k = 1; k + 1 < points_.size(); ++k) {
    const float curve = along_[k + 1] - along_[kept - 1];
    const float chord = Vec2::distance(points_[k + 1], points_[kept - 1]);
    if (curve * curve - chord * chord < 4 * kMergeTolerancePx * kMergeTolerancePx) continue;
    points_[kept] = points_[k];
    along_[kept] = along_[k];
    ++kept;
  }
  points_[kept] = points_.back();
  along_[kept] = along_.back();
  points_.resize(kept + 1);
  along_.resize(kept + 1);

  fitTo(w, h);
  const bool gradient = !(style.startColor == style.endColor);
  if (gradient && param_.empty()) param_.assign(cover_.size(), 0);
  const bool flatEnds = style.capVertices <= 0;
  const std::size_t segments = points_.size() - 1;
  int yTop = INT_MAX, yBottom = INT_MIN;
  const SDL_Rect& clip = target->clip_rect;
  const int clipTop = std::max(0, clip.y), clipBottom = std::min(h, clip.y + clip.h) - 1;
  const int clipLeft = std::max(0, clip.x), clipRight = std::min(w, clip.x + clip.w) - 1;

  for (std::size_t i = 0; i < segments; ++i) {
    const Vec2 a = points_[i], b = points_[i + 1];
    const float ta = along_[i] / total, tb = along_[i + 1] / total;
    const float ha = std::max(0.0f, lerp(style.startWidth, style.endWidth, ta)) * 0.5f;
    const float hb = std::max(0.0f, lerp(style.startWidth, style.endWidth, tb)) * 0.5f;
    const float len = Vec2::distance(a, b);
    if (len <= 0) continue;
    const Vec2 dir = (b - a) * (1 / len);
    const float reach = std::max(ha, hb) + 1;
    const bool flatStart = flatEnds && i == 0, flatEnd = flatEnds && i + 1 == segments;
    // Rows are worked out one by one, so only the clip's rows are.
    const int y0 = std::max(clipTop, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(clipBottom, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    for (int y = y0; y <= y1; ++y) {
      const float py = y + 0.5f;
      float lo, hi;
      if (!rowSpan(a, dir, len, reach, py, lo, hi)) continue;
      const int x0 = std::max(0, static_cast<int>(std::floor(lo - 0.5f)));
      int x1 = std::min(w - 1, static_cast<int>(std::ceil(hi - 0.5f)));
      if (x0 > x1) continue;
      std::uint8_t* cover = cover_.data() + static_cast<std::size_t>(y) * w;
      std::uint16_t* param = gradient ? param_.data() + static_cast<std::size_t>(y) * w : nullptr;
      const SegmentRow row{a.x,  py - a.y, dir.x, dir.y,    len,      1 / len,
                           ha,   hb - ha,  ta,    tb - ta, flatStart, flatEnd};
      int x = x0;
#if FP_LINE_AVX2
      if (CpuRaster::hasAvx2()) x = coverColumnsAvx2(row, x, x1 + 1, w, cover, param);
#endif
      // Vectors may have covered a few columns past x1; those are real pixels of the line's edge.
      const int last = std::max(x1, x - 1);
      coverColumnsScalar(row, x, x1 + 1, cover, param);
      x1 = last;
      rowBegin_[y] = std::min(rowBegin_[y], x0);
      rowEnd_[y] = std::max(rowEnd_[y], x1);
      yTop = std::min(yTop, y);
      yBottom = std::max(yBottom, y);
    }
  }

  // Blend each covered pixel once, then leave the buffers empty for the next line.
  const SDL_Color from = render_detail::toSdlColor(style.startColor), to = render_detail::toSdlColor(style.endColor);
  auto argb = [](int a, int r, int g, int b) {
    return static_cast<Uint32>(a) << 24 | static_cast<Uint32>(r) << 16 | static_cast<Uint32>(g) << 8 |
           static_cast<Uint32>(b);
  };
  const Uint32 solid = argb(0, from.r, from.g, from.b);
  for (int y = yTop; y <= yBottom; ++y) {
    if (rowBegin_[y] > rowEnd_[y]) continue;
    std::uint8_t* cover = cover_.data() + static_cast<std::size_t>(y) * w;
    Uint32* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch);
    // Columns outside the clip are covered like the rest (the same pixels inside it) but not drawn.
    if (rowBegin_[y] < clipLeft)
      std::fill(cover + rowBegin_[y], cover + std::min(rowEnd_[y] + 1, clipLeft), std::uint8_t{0});
    if (rowEnd_[y] > clipRight)
      std::fill(cover + std::max(rowBegin_[y], clipRight + 1), cover + rowEnd_[y] + 1, std::uint8_t{0});
    const int begin = std::max(rowBegin_[y], clipLeft), end = std::min(rowEnd_[y], clipRight);
    if (begin > end) {
      rowBegin_[y] = INT_MAX;
      rowEnd_[y] = INT_MIN;
      continue;
    }
    const int n = end - begin + 1;
    if (!gradient) {
      render_detail::blendCoverage(out + begin, cover + begin, n, solid, from.a);
    } else {
      const std::uint16_t* param = param_.data() + static_cast<std::size_t>(y) * w;
      for (int x = begin; x <= end; ++x) {
        const int c = cover[x];
        if (!c) continue;
        cover[x] = 0;
        const int t = param[x];
        auto mix = [t](int p, int q) { return p + ((q - p) * t + 32767) / 65535; };
        const Uint32 colour = argb(0, mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b));
        const int alpha = mix(from.a, to.a);
        out[x] = render_detail::blendArgb(colour | static_cast<Uint32>((alpha * c + 127) / 255) << 24, out[x]);
      }
    }
    rowBegin_[y] = INT_MAX;
    rowEnd_[y] = INT_MIN;
  }
}

}  // namespace fp
