/*
 * The parsing helpers shared by the codecs live here, along with the colour codec, the one parse
 * too long for the header. A failed check reports to the LoadContext and returns false or an empty
 * optional, so a caller only has to pass the failure on. Lists of numbers go through parseFloats,
 * which hands each item to readFloat for the range check.
 */
#include "platform/core/Codec.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Log.h"

namespace fp {

namespace detail {

std::string jsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

// Stops at the first bad item, by which time earlier items may already be in out; callers discard
// it on false.
bool parseFloats(const nlohmann::json& j, LoadContext& ctx, float* out, size_t min, size_t max, const char* what) {
  if (!j.is_array() || j.size() < min || j.size() > max) {
    ctx.error(std::string("expected ") + what + ", got " + (j.is_array() ? "a list of " + std::to_string(j.size()) : jsonTypeName(j)));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      ctx.error(std::string("expected ") + what + ", item " + std::to_string(i) + " is " + jsonTypeName(j[i]));
      return false;
    }
    if (!readFloat(j[i], ctx, out[i], " (item " + std::to_string(i) + ")")) return false;
  }
  return true;
}

// The caller has already checked that j is a number. The range is tested on the double, before
// narrowing, so a value too large for the rule is reported with its own digits and not as a
// rounded float.
bool readFloat(const nlohmann::json& j, LoadContext& ctx, float& out, const std::string& item) {
  const double v = j.get<double>();
  const NumberRule& rule = ctx.rule;
  if (std::isfinite(v) && v >= rule.min && v <= rule.max) {
    out = float(v);
    return true;
  }
  auto num = [](double d) {
    char buf[32];
    // Whole numbers below 1e15 are printed in full: 1000000 stays 1000000, where %g alone would
    // give 1e+06. Fractions such as 0.5 use %g.
    std::snprintf(buf, sizeof buf, std::fabs(d) < 1e15 && d == std::floor(d) ? "%.0f" : "%g", d);
    return std::string(buf);
  };
  const std::string got = num(v);
  // Limits of -100 and 100 read as ±100, while 0 and 1 read as 0..1.
  const std::string range = rule.min == -rule.max ? "±" + num(rule.max) : num(rule.min) + ".." + num(rule.max);
  if (rule.kind)
    ctx.error(std::string(rule.kind) + " is within " + range + rule.unit + ", got " + got + item);
  else
    ctx.error("expected a finite number within " + range + ", got " + got + item);
  return false;
}

// The outer optional is empty after an error; the inner one is empty for a JSON null, which is a
// valid reference to nothing.
std::optional<std::optional<std::string>> parseRef(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_null()) return std::optional<std::string>{};
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string() || j.size() != 1) {
    ctx.error("expected a reference {\"ref\": \"id\"} or null, got " + jsonTypeName(j));
    return std::nullopt;
  }
  std::string id = j["ref"].get<std::string>();
  // ctx.ids has to hold the ids of the whole file by now, or a reference to an object further down
  // would count as dangling.
  if (!ctx.ids.count(id)) {
    ctx.error("dangling reference: no object with id '" + id + "' in this file");
    return std::nullopt;
  }
  return std::optional<std::string>{id};
}

void warnMissingComponent(const InstanceContext& ic, const std::string& id, const char* type) {
  log::error(ic.file + ": the object '" + id + "' has no component of the referenced type (" + type + ")");
}

}  // namespace detail

std::optional<Resolver<Color>> Codec<Color>::parse(const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length test comes first, so the alpha digits are read only from a text that has them.
    // "#ff8000" gives 255, 128, 0 and keeps alpha at 255, which becomes 1, about 0.502, 0 and 1.
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
              std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3 &&
              (s.size() == 7 || std::sscanf(s.c_str() + 7, "%2x", &a) == 1);
    if (!ok) {
      ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got \"" + s + "\"");
      return std::nullopt;
    }
    return detail::constant(Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f});
  }
  // A list of three numbers leaves the fourth at 1, so the colour is opaque.
  float f[4] = {1, 1, 1, 1};
  if (!detail::parseFloats(j, ctx, f, 3, 4, "a colour [r, g, b, a] or \"#rrggbb\"")) return std::nullopt;
  return detail::constant(Color{f[0], f[1], f[2], f[3]});
}

void logAssetError(const std::string& message) { log::error(message); }

}  // namespace fp
