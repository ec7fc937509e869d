#pragma once
// Easing curves: small pure functions of normalised time t in 0..1 that return progress
// (0 at t = 0, 1 at t = 1; Back, Elastic overshoot in between). The library default is OutQuad.
// Inline, so that a loop over many tweens of one curve inlines it.
#include <array>
#include <cmath>

#include "platform/core/EnumNames.h"
#include "platform/core/Math.h"

namespace fp {

/// The standard curves, by name in scene files ("OutQuad").
enum class Ease {
  Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine, InBack, OutBack, InOutBack, InOutElastic, OutBounce
};

/// The curve a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease {
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

/// sin(pi x) for x in -0.5..0.5, as a polynomial (within 2e-7, exactly 0 and +-1 at 0 and +-0.5):
/// no library call, so a loop of sine curves stays a loop of multiplies, and every machine gets
/// the same values.
[[nodiscard]] inline float sinPi(float x) {
  const float x2 = x * x;
  float p = -0.00703430967f;
  p = p * x2 + 0.0820543095f;
  p = p * x2 - 0.599253118f;
  p = p * x2 + 2.55016351f;
  p = p * x2 - 5.16771269f;
  p = p * x2 + 3.14159274f;
  return x * p;
}

/// t
[[nodiscard]] inline float linear(float t) { return t; }
/// t^2
[[nodiscard]] inline float inQuad(float t) { return t * t; }
/// 1 - (1-t)^2
[[nodiscard]] inline float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
/// quad in, then out
[[nodiscard]] inline float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
/// t^3
[[nodiscard]] inline float inCubic(float t) { return t * t * t; }
/// 1 - (1-t)^3
[[nodiscard]] inline float outCubic(float t) { float u = 1 - t; return 1 - u * u * u; }
/// cubic in, then out
[[nodiscard]] inline float inOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t); }
/// quarter sine, slow start
[[nodiscard]] inline float inSine(float t) { return 1 - sinPi(0.5f - 0.5f * t); }
/// quarter sine, slow end
[[nodiscard]] inline float outSine(float t) { return sinPi(0.5f * t); }
/// half cosine
[[nodiscard]] inline float inOutSine(float t) { return 0.5f * (1 + sinPi(t - 0.5f)); }
/// pulls back below 0 before going
[[nodiscard]] inline float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
/// overshoots past 1, settles
[[nodiscard]] inline float outBack(float t) { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
/// both
[[nodiscard]] inline float inOutBack(float t) {
  if (t < 0.5f) {
    float u = 2 * t;
    return 0.5f * u * u * ((kBackInOut + 1) * u - kBackInOut);
  }
  float u = 2 * t - 2;
  return 0.5f * (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2);
}
/// springs around both ends
[[nodiscard]] inline float inOutElastic(float t) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  constexpr float c = 2 * kPi / 4.5f;
  float s = std::sin((20 * t - 11.125f) * c);
  return t < 0.5f ? -0.5f * std::pow(2.0f, 20 * t - 10) * s : 0.5f * std::pow(2.0f, -20 * t + 10) * s + 1;
}
/// bounces to rest at 1
[[nodiscard]] inline float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
  if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}
}  // namespace ease

/// Progress along curve `e` at normalised time t (t is clamped to 0..1).
[[nodiscard]] inline float evaluate(Ease e, float t) {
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
  return t;
}


template <>
struct EnumNames<Ease> {
  static constexpr std::array<const char*, 15> names{
      "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine",
      "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack", "InOutElastic", "OutBounce"};
};

}  // namespace fp
