/*
 * Turns a screen name into a profile: an alias is swapped for its real name, the built-in table is
 * searched, and what is left is parsed as "WxH". The table comes before parsing because its
 * entries carry their own safe area and density.
 */
#include "platform/input/ScreenProfile.h"

#include <charconv>

namespace fp {

const std::vector<ScreenProfile>& ScreenProfile::known() {
  // 1080x2400 has a camera notch: 110 px off the top and a 60 px gesture bar at the bottom.
  static const std::vector<ScreenProfile> profiles{
      {"1080x1920", 1080, 1920, {0, 0, 1080, 1920}, 420},
      {"1080x2400", 1080, 2400, {0, 60, 1080, 2230}, 400},
      {"1536x2048", 1536, 2048, {0, 0, 1536, 2048}, 264},
      {"720x1280", 720, 1280, {0, 0, 720, 1280}, 320},
      {"480x800", 480, 800, {0, 0, 480, 800}, 240},
  };
  return profiles;
}

std::optional<ScreenProfile> ScreenProfile::byName(std::string_view name) {
  static const std::pair<std::string_view, std::string_view> aliases[] = {
      {"phone", "1080x1920"}, {"tall", "1080x2400"}, {"notch", "1080x2400"},
      {"tablet", "1536x2048"}, {"small", "720x1280"}, {"tiny", "480x800"}};
  // "tall" becomes "1080x2400" here and so gets the table's safe area, not a full one.
  for (auto& [alias, real] : aliases)
    if (name == alias) name = real;
  for (const auto& p : known())
    if (p.name == name) return p;
  const size_t x = name.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  int w = 0, h = 0;
  auto r1 = std::from_chars(name.data(), name.data() + x, w);
  auto r2 = std::from_chars(name.data() + x + 1, name.data() + name.size(), h);
  // Both numbers must use up their whole part: "800x600x2" stops at the second x and "800x" has no
  // digits to read, so both give nullopt.
  if (r1.ec != std::errc{} || r1.ptr != name.data() + x || r2.ec != std::errc{} ||
      r2.ptr != name.data() + name.size() || w < kMinSide || h < kMinSide || w > kMaxSide || h > kMaxSide)
    return std::nullopt;
  return ScreenProfile{std::string(name), w, h, {0, 0, float(w), float(h)}, 320};
}

}  // namespace fp
