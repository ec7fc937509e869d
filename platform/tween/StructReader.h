#pragma once
// Reads a JSON object into a plain struct, field by field through the core codecs, for the
// lists of entries the tween components load. Unknown keys are errors naming the key.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace fp {

template <class S>
class StructReader {
 public:
  StructReader(const nlohmann::json& j, LoadContext& ctx) : j_(j), ctx_(ctx), base_(ctx.pointer) {
    if (!j.is_object()) {
      ctx.error("expected an object, got " + detail::jsonTypeName(j));
      ok_ = false;
    }
  }

  /// Reads `key` into `member` when present (or reports it missing when `required`).
  template <class M, class B>
    requires std::is_base_of_v<B, S>
  StructReader& field(const char* key, M B::*member, bool required = false) {
    known_.push_back(key);
    if (!ok_ && !j_.is_object()) return *this;
    auto it = j_.find(key);
    if (it == j_.end()) {
      if (required) {
        ctx_.error(std::string("missing '") + key + "'");
        ok_ = false;
      }
      return *this;
    }
    ctx_.pointer = base_ + "/" + key;
    auto r = Codec<M>::parse(*it, ctx_);
    ctx_.pointer = base_;
    if (!r) {
      ok_ = false;
      return *this;
    }
    sets_.push_back([member, r = std::move(*r)](S& s, InstanceContext& ic) { s.*member = r(ic); });
    return *this;
  }

  /// The resolver for the whole struct, or nothing after an error.
  std::optional<Resolver<S>> done() {
    if (j_.is_object())
      for (auto& [k, v] : j_.items())
        if (std::find(known_.begin(), known_.end(), k) == known_.end()) {
          ctx_.pointer = base_ + "/" + k;
          ctx_.error("unknown key '" + k + "'");
          ctx_.pointer = base_;
          ok_ = false;
        }
    if (!ok_) return std::nullopt;
    return Resolver<S>([sets = std::move(sets_)](InstanceContext& ic) {
      S s{};
      for (auto& set : sets) set(s, ic);
      return s;
    });
  }

 private:
  const nlohmann::json& j_;
  LoadContext& ctx_;
  std::string base_;
  bool ok_ = true;
  std::vector<std::string> known_;
  std::vector<std::function<void(S&, InstanceContext&)>> sets_;
};

}  // namespace fp
