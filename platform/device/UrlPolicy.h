#pragma once
// Which addresses the game may hand to the desktop's opener. Only web pages and store pages:
// anything that could open a local file, run script or smuggle an option past the opener is out.
#include <string>
#include <string_view>

namespace fp {

/// The rules for Device::openUrl, as a pure check.
class UrlPolicy {
 public:
  static constexpr std::size_t kMaxLength = 2048;  ///< Longer addresses are refused.

  /// Why url may not be opened, or "" when it may: http://host..., https://host... or market://...
  [[nodiscard]] static std::string refusal(std::string_view url);
  /// url made safe to print in a log line: control bytes escaped, cut at 200 bytes.
  [[nodiscard]] static std::string printable(std::string_view url);
};

}  // namespace fp
