#pragma once
// Easing curves: small pure functions of normalised time t in 0..1 that return progress
// (0 at t = 0, 1 at t = 1; Back, Elastic overshoot in between). The library default is OutQuad.
#include <array>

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
[[nodiscard]] float linear(float t);        ///< t
[[nodiscard]] float inQuad(float t);        ///< t^2
[[nodiscard]] float outQuad(float t);       ///< 1 - (1-t)^2
[[nodiscard]] float inOutQuad(float t);     ///< quad in, then out
[[nodiscard]] float inCubic(float t);       ///< t^3
[[nodiscard]] float outCubic(float t);      ///< 1 - (1-t)^3
[[nodiscard]] float inOutCubic(float t);    ///< cubic in, then out
[[nodiscard]] float inSine(float t);        ///< quarter sine, slow start
[[nodiscard]] float outSine(float t);       ///< quarter sine, slow end
[[nodiscard]] float inOutSine(float t);     ///< half cosine
[[nodiscard]] float inBack(float t);        ///< pulls back below 0 before going
[[nodiscard]] float outBack(float t);       ///< overshoots past 1, settles
[[nodiscard]] float inOutBack(float t);     ///< both
[[nodiscard]] float inOutElastic(float t);  ///< springs around both ends
[[nodiscard]] float outBounce(float t);     ///< bounces to rest at 1
}  // namespace ease

/// Progress along curve `e` at normalised time t (t is clamped to 0..1).
[[nodiscard]] float evaluate(Ease e, float t);

template <>
struct EnumNames<Ease> {
  static constexpr std::array<const char*, 15> names{
      "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InSine",
      "OutSine", "InOutSine", "InBack", "OutBack", "InOutBack", "InOutElastic", "OutBounce"};
};

}  // namespace fp
