#pragma once
// Scopes the loaders keep while they read a value: the JSON pointer of the value (for messages)
// and the number limits that apply to it. Both are cut back when the scope ends.
#include <string>
#include <string_view>

#include "platform/core/CodecFwd.h"
#include "platform/core/JsonText.h"

namespace fp::detail {

// Keeps ctx.pointer at the value being read, cut back on scope exit: one string grows and shrinks,
// so a deep file costs no copy of the pointer per level.
struct PointerScope {
  LoadContext& ctx;
  size_t saved;
  PointerScope(LoadContext& c, std::string_view key) : ctx(c), saved(c.pointer.size()) {
    appendPointerStep(ctx.pointer, key);
  }
  PointerScope(LoadContext& c, size_t index) : PointerScope(c, std::string_view(std::to_string(index))) {}
  ~PointerScope() { ctx.pointer.resize(saved); }
  PointerScope(const PointerScope&) = delete;
  PointerScope& operator=(const PointerScope&) = delete;
};

/// Applies `rule` to the numbers read while it lives.
struct RuleScope {
  LoadContext& ctx;
  NumberRule saved;
  RuleScope(LoadContext& c, NumberRule rule) : ctx(c), saved(c.rule) { ctx.rule = rule; }
  ~RuleScope() { ctx.rule = saved; }
};

}  // namespace fp::detail
