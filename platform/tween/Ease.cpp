/*
 * Stateless formulas that turn normalised time into progress. Callers that hold an Ease value go
 * through evaluate, which clamps the time and picks the curve. The polynomial curves do no
 * clamping of their own: inQuad(1.5) gives 2.25.
 */
#include "platform/tween/Ease.h"

#include <cmath>

namespace fp {
namespace ease {
namespace {
constexpr float kBack = 1.70158f;
// Larger than kBack because inOutBack draws each half at half height; with this factor its dip
// still reaches about -0.1, like inBack's.
constexpr float kBackInOut = kBack * 1.525f;
}  // namespace

float linear(float t) { return t; }
float inQuad(float t) { return t * t; }
float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
float inCubic(float t) { return t * t * t; }
float outCubic(float t) { float u = 1 - t; return 1 - u * u * u; }
float inOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t); }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return 0.5f * (1 - std::cos(t * kPi)); }
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float outBack(float t) { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
float inOutBack(float t) {
  if (t < 0.5f) {
    float u = 2 * t;
    return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
  }
  float u = 2 * t - 2;
  return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
}
float inOutElastic(float t) {
  // The formula only comes near 0 and 1 at the ends (about 0.00008 at t = 0), so the ends are
  // returned exactly.
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  constexpr float c = 2 * kPi / 4.5f;
  // At t = 0.5 the sine is -1, so both branches give 0.5 and the halves join without a jump.
  float s = std::sin((20 * t - 11.125f) * c);
  return t < 0.5f ? -0.5f * std::pow(2.0f, 20 * t - 10) * s : 0.5f * std::pow(2.0f, -20 * t + 10) * s + 1;
}
float outBounce(float t) {
  // Four parabolas of equal steepness. Neighbours meet at 1: at t = 1/d the first gives 1, and so
  // does the second, 0.25 + 0.75.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace ease

float evaluate(Ease e, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  switch (e) {
    case Ease::Linear: return ease::linear(t);
    case Ease::InQuad: return ease::inQuad(t);
    case Ease::OutQuad: return ease::outQuad(t);
    case Ease::InOutQuad: return ease::inOutQuad(t);
    case Ease::InCubic: return ease::inCubic(t);
    case Ease::OutCubic: return ease::outCubic(t);
    case Ease::InOutCubic: return ease::inOutCubic(t);
    case Ease::InSine: return ease::inSine(t);
    case Ease::OutSine: return ease::outSine(t);
    case Ease::InOutSine: return ease::inOutSine(t);
    case Ease::InBack: return ease::inBack(t);
    case Ease::OutBack: return ease::outBack(t);
    case Ease::InOutBack: return ease::inOutBack(t);
    case Ease::InOutElastic: return ease::inOutElastic(t);
    case Ease::OutBounce: return ease::outBounce(t);
  }
  // Reached only when e holds no listed curve; progress is then linear.
  return t;
}

}  // namespace fp
