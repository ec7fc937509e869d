#include "platform/core/Registry.h"

#include <cctype>

#include "platform/core/LoadScopes.h"

namespace fp {
namespace {

using detail::PointerScope;
using detail::RuleScope;

// Numbers in fields whose name says what they hold get that kind's limits; the rest are only
// finite and moderate. Content coordinates are canvas pixels at most a few thousand across.
NumberRule ruleForField(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = char(std::tolower(static_cast<unsigned char>(c)));
  auto endsWith = [&](std::string_view s) { return n.ends_with(s); };
  if (endsWith("size") || endsWith("radius") || endsWith("width")) return NumberRule::size();
  if (n.find("duration") != std::string::npos || n.find("delay") != std::string::npos || endsWith("lifetime"))
    return NumberRule::duration();
  if (endsWith("scale")) return NumberRule::scale();
  return {};
}

}  // namespace

ComponentRegistry& ComponentRegistry::get() {
  static ComponentRegistry registry;
  return registry;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [n, t] : byName_) out.push_back(n);
  return out;
}

std::optional<FieldApply> compileField(const FieldInfo& field, const nlohmann::json& value, std::string_view owner,
                                       LoadContext& ctx) {
  size_t before = ctx.errors.size();
  RuleScope rule(ctx, ruleForField(field.name));
  auto apply = field.compile(value, ctx);
  // Every error of the field names it, not only the last (a list can have several bad items).
  if (!apply)
    for (size_t e = before; e < ctx.errors.size(); ++e)
      ctx.errors[e] += " (field '" + field.name + "' of '" + std::string(owner) + "')";
  return apply;
}

bool compileFields(const nlohmann::json& j, const std::vector<FieldInfo>& fields, std::string_view owner,
                   LoadContext& ctx, std::vector<FieldApply>& out) {
  if (!j.is_object()) {
    ctx.error(std::string(owner) + " is read from an object, got " + detail::jsonTypeName(j));
    return false;
  }
  bool ok = true;
  for (auto& [key, value] : j.items()) {
    PointerScope p(ctx, key);
    const FieldInfo* f = nullptr;
    for (auto& candidate : fields)
      if (candidate.name == key) f = &candidate;
    if (!f) {
      ctx.error("unknown field '" + key + "' of '" + std::string(owner) + "'");
      ok = false;
    } else if (auto apply = compileField(*f, value, owner, ctx)) {
      out.push_back(std::move(*apply));
    } else {
      ok = false;
    }
  }
  return ok;
}

}  // namespace fp
