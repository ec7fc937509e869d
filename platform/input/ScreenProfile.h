#pragma once
// A phone or tablet screen the game is laid out for: size and safe area in pixels, density.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Rect.h"

namespace fp {

struct ScreenProfile {
  std::string name = "1080x1920";  ///< Profile name, "WxH" for plain sizes.
  int width = 1080;                ///< Pixels across.
  int height = 1920;               ///< Pixels up.
  Rect safeArea{0, 0, 1080, 1920}; ///< Part not covered by notches or rounded corners, bottom-left origin.
  float dpi = 420;                 ///< Pixels per inch.

  static constexpr int kMinSide = 16;    ///< Smallest width or height a "WxH" profile may have.
  static constexpr int kMaxSide = 8192;  ///< Largest width or height a "WxH" profile may have.

  /// A known profile ("1080x2400", "tablet", ...) or any "WxH" (full safe area); nullopt otherwise.
  [[nodiscard]] static std::optional<ScreenProfile> byName(std::string_view name);
  /// The profiles the game is tested on.
  [[nodiscard]] static const std::vector<ScreenProfile>& known();
};

}  // namespace fp
