/*
 * A codec's parse either reports to the LoadContext and returns an empty optional, or returns a
 * Resolver, a callable that makes the field's value for one InstanceContext. Plain values and
 * assets are settled while parsing and merely captured, whereas references capture an id and look
 * it up on each instantiation. Lists and arrays are built on the codec of their item type, so
 * errors and late lookups inside them work as they do for single fields. Where a codec has a
 * write, it goes the other way and yields JSON that its parse accepts.
 */
#pragma once
// How scene-file JSON values become field values. Each supported field type has a Codec that
// checks the JSON at parse time and yields a resolver run at instantiation (references to other
// objects of the file are resolved then). Unsupported JSON gives a message, never a crash.
// Only the loader and files that parse JSON include this; enum names, assets and codec
// declarations have light headers of their own (EnumNames.h, AssetLoader.h, CodecFwd.h).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/AssetLoader.h"
#include "platform/core/CodecFwd.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace fp {

class Resources;
class Component;

namespace detail {
std::string jsonTypeName(const nlohmann::json& j);
// Wraps a value that is already known as a resolver that ignores its context. Each call returns a
// copy, so one parsed file can be instantiated many times; for a shared_ptr the copies point at
// the same asset.
template <class V>
Resolver<V> constant(V v) {
  return [v = std::move(v)](InstanceContext&) { return v; };
}
// Fills out from a list of min to max numbers. out needs room for max floats, and places the list
// does not reach keep what they held, so callers set their defaults beforehand.
bool parseFloats(const nlohmann::json& j, LoadContext& ctx, float* out, size_t min, size_t max, const char* what);
/// Reads a JSON number into out if it obeys ctx.rule; otherwise one error (with `item` appended).
bool readFloat(const nlohmann::json& j, LoadContext& ctx, float& out, const std::string& item);
}  // namespace detail

template <>
struct Codec<bool> {
  static std::string name() { return "a boolean"; }
  static nlohmann::json write(bool v) { return v; }
  static std::optional<Resolver<bool>> parse(const nlohmann::json& j, LoadContext& ctx) {
    // There is no conversion: 0, 1 and "true" are all refused.
    if (!j.is_boolean()) {
      ctx.error("expected a boolean, got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    return detail::constant(j.get<bool>());
  }
};

template <>
struct Codec<int> {
  static std::string name() { return "an integer"; }
  static nlohmann::json write(int v) { return v; }
  static std::optional<Resolver<int>> parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // Large positives arrive unsigned: read them so, or 2^64 - 1 would pass as -1.
      bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT32_MAX)
                                         : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
      // The range test has passed, so neither the read as 64 bits nor the narrowing to int can
      // change the value.
      if (fits) return detail::constant(int(j.get<int64_t>()));
      ctx.error("integer out of the 32-bit range");
      return std::nullopt;
    }
    // A number written with a fraction part is refused even when it is whole: 2.0 gives "expected
    // an integer, got 2.0".
    if (j.is_number_unsigned() || j.is_number_float()) {
      ctx.error("expected an integer, got " + j.dump());
      return std::nullopt;
    }
    ctx.error("expected an integer, got " + detail::jsonTypeName(j));
    return std::nullopt;
  }
};

template <>
struct Codec<float> {
  static std::string name() { return "a number"; }
  // The float widens to a double, so 0.1f is written as 0.10000000149011612, which reads back as
  // the same float.
  static nlohmann::json write(float v) { return v; }
  static std::optional<Resolver<float>> parse(const nlohmann::json& j, LoadContext& ctx) {
    // Integers pass too, so a field may be given as 1 as well as 1.0. The limits come from
    // ctx.rule, inside readFloat.
    if (!j.is_number()) {
      ctx.error("expected a number, got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    float f = 0;
    if (!detail::readFloat(j, ctx, f, "")) return std::nullopt;
    return detail::constant(f);
  }
};

template <>
struct Codec<std::string> {
  static std::string name() { return "a text"; }
  static nlohmann::json write(const std::string& v) { return v; }
  static std::optional<Resolver<std::string>> parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_string()) {
      ctx.error("expected a text, got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    return detail::constant(j.get<std::string>());
  }
};

template <>
struct Codec<Vec2> {
  static std::string name() { return "a 2D vector [x, y]"; }
  static nlohmann::json write(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
  static std::optional<Resolver<Vec2>> parse(const nlohmann::json& j, LoadContext& ctx) {
    float f[2] = {0, 0};
    // Exactly two items are needed here, whereas the Vec3 codec also takes a shorter list.
    if (!detail::parseFloats(j, ctx, f, 2, 2, "a 2D vector [x, y]")) return std::nullopt;
    return detail::constant(Vec2{f[0], f[1]});
  }
};

template <>
struct Codec<Vec3> {
  static std::string name() { return "a vector [x, y, z]"; }
  static nlohmann::json write(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
  static std::optional<Resolver<Vec3>> parse(const nlohmann::json& j, LoadContext& ctx) {
    float f[3] = {0, 0, 0};
    // [1, 2] is accepted and keeps z at 0, so flat positions can leave it out.
    if (!detail::parseFloats(j, ctx, f, 2, 3, "a vector [x, y] or [x, y, z]")) return std::nullopt;
    return detail::constant(Vec3{f[0], f[1], f[2]});
  }
};

template <>
struct Codec<Color> {
  static std::string name() { return "a colour"; }
  // Written as four numbers even if the colour came from a "#rrggbb" text; parse reads both forms.
  static nlohmann::json write(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
  static std::optional<Resolver<Color>> parse(const nlohmann::json& j, LoadContext& ctx);
};

/// Enums: their integer value, or a name from EnumNames<E>.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string name() { return "an enum value"; }
  /// By name where the enum has names, else by number.
  static nlohmann::json write(E v) {
    const auto& names = EnumNames<E>::names;
    // A negative value wraps to a huge index here, fails the size test below and is written as a
    // number.
    const auto i = static_cast<size_t>(v);
    if (i < names.size()) return names[i];
    return static_cast<long long>(v);
  }
  static std::optional<Resolver<E>> parse(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_number_integer()) {
      // An enum holds only its own values: anything else would be undefined behaviour later.
      const auto& names = EnumNames<E>::names;
      // With three names the allowed values are 0..2. An enum without names has nothing to check
      // against, so the whole 32-bit range is let through.
      const long long hi = names.size() ? (long long)names.size() - 1 : INT32_MAX;
      const long long lo = names.size() ? 0 : INT32_MIN;
      // hi is never negative, so the unsigned comparison is exact and a huge positive number
      // cannot slip through as a negative one.
      bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(hi)
                                         : j.get<int64_t>() >= lo && j.get<int64_t>() <= hi;
      if (!fits) {
        ctx.error("enum value " + j.dump() + " out of range " + std::to_string(lo) + ".." + std::to_string(hi));
        return std::nullopt;
      }
      return detail::constant(E(j.get<int>()));
    }
    if (j.is_string()) {
      const auto& names = EnumNames<E>::names;
      // The position of a name is its value, so EnumNames must list the names in value order from
      // 0 without gaps. The match is exact, including upper and lower case.
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) return detail::constant(E(i));
      ctx.error("unknown enum value '" + j.get<std::string>() + "'");
      return std::nullopt;
    }
    ctx.error("expected an enum name or number, got " + detail::jsonTypeName(j));
    return std::nullopt;
  }
};

template <class V>
struct Codec<std::vector<V>> {
  static std::string name() { return "a list"; }
  static std::optional<Resolver<std::vector<V>>> parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected a list, got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    std::vector<Resolver<V>> items;
    // ctx.pointer says where in the file an error lies. Each item is parsed with its index
    // appended, so under "/points" the third item reports as "/points/2". Cutting back to this
    // length removes the previous index, and nested lists do the same from their own longer base.
    const size_t base = ctx.pointer.size();
    // A bad item does not end the loop, so one load reports the errors of all items. A single
    // failure still rejects the whole list.
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.pointer.resize(base);
      ctx.pointer += '/';
      ctx.pointer += std::to_string(i);
      auto r = Codec<V>::parse(j[i], ctx);
      if (r) items.push_back(std::move(*r));
      else ok = false;
    }
    // Restored before either return, or the caller's later errors would carry the last item's
    // index.
    ctx.pointer.resize(base);
    if (!ok) return std::nullopt;
    // The items' resolvers run in list order with the same context, so a list of references yields
    // objects of the instance being built.
    return Resolver<std::vector<V>>([items = std::move(items)](InstanceContext& ic) {
      std::vector<V> out;
      out.reserve(items.size());
      for (auto& r : items) out.push_back(r(ic));
      return out;
    });
  }
};

template <class V, size_t N>
struct Codec<std::array<V, N>> {
  static std::string name() { return "a list of " + std::to_string(N); }
  static std::optional<Resolver<std::array<V, N>>> parse(const nlohmann::json& j, LoadContext& ctx) {
    // Fewer items than N are allowed. Only a longer list is refused, and the resolver below relies
    // on that.
    if (!j.is_array() || j.size() > N) {
      ctx.error("expected a list of at most " + std::to_string(N) + ", got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    auto list = Codec<std::vector<V>>::parse(j, ctx);
    if (!list) return std::nullopt;
    return Resolver<std::array<V, N>>([r = std::move(*list)](InstanceContext& ic) {
      // The braces zero the places that the list leaves out: [1, 2] read into three ints gives 1,
      // 2, 0.
      std::array<V, N> out{};
      auto v = r(ic);
      // The list resolver returns one value for each parsed item, so v has at most N of them and
      // the index stays inside out.
      for (size_t i = 0; i < v.size(); ++i) out[i] = std::move(v[i]);
      return out;
    });
  }
};

namespace detail {
/// Reads {"ref": "id"} (or null); checks the id exists in the file.
std::optional<std::optional<std::string>> parseRef(const nlohmann::json& j, LoadContext& ctx);
// Called while instantiating, when no LoadContext is at hand, so it takes the file name from the
// InstanceContext.
void warnMissingComponent(const InstanceContext& ic, const std::string& id, const char* type);
}  // namespace detail

/// A reference to an object of the same file: {"ref": "id"}.
template <>
struct Codec<Handle<SceneObject>> {
  static std::string name() { return "an object reference"; }
  static std::optional<Resolver<Handle<SceneObject>>> parse(const nlohmann::json& j, LoadContext& ctx) {
    // Three outcomes follow: no id after an error, which is passed on; an empty id for null, which
    // becomes an empty handle; or an id known to be in the file.
    auto id = detail::parseRef(j, ctx);
    if (!id) return std::nullopt;
    if (!*id) return detail::constant(Handle<SceneObject>{});
    // Only the id is captured. The object is looked up in the context of each instantiation, so
    // two instances of one file refer to their own objects and not to each other's.
    return Resolver<Handle<SceneObject>>([id = **id](InstanceContext& ic) { return Handle<SceneObject>(ic.object(id)); });
  }
};

/// A reference to a component: {"ref": "id"} names the object; its first T is taken.
template <class T>
struct Codec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static std::string name() { return "a component reference"; }
  static std::optional<Resolver<Handle<T>>> parse(const nlohmann::json& j, LoadContext& ctx) {
    auto id = detail::parseRef(j, ctx);
    if (!id) return std::nullopt;
    if (!*id) return detail::constant(Handle<T>{});
    // Whether the object has a T can only be told once it exists, so this check waits until
    // instantiation and cannot fail the parse.
    return Resolver<Handle<T>>([id = **id](InstanceContext& ic) {
      SceneObject* o = ic.object(id);
      T* c = o ? o->template getComponent<T>() : nullptr;
      // A missing component is logged and leaves an empty handle, while the rest of the instance
      // still loads. If the object itself was not found, the handle is empty without a message
      // from here.
      if (o && !c) detail::warnMissingComponent(ic, id, typeid(T).name());
      return Handle<T>(c);
    });
  }
};

/// Assets by resource path: "Slicing/House/Blue 1". Loaded once at parse time.
template <class A>
struct Codec<std::shared_ptr<A>> {
  static std::string name() { return "an asset path"; }
  static std::optional<Resolver<std::shared_ptr<A>>> parse(const nlohmann::json& j, LoadContext& ctx) {
    // Null is a valid way to say "no asset" and does not touch the cache.
    if (j.is_null()) return detail::constant(std::shared_ptr<A>{});
    if (!j.is_string()) {
      ctx.error("expected an asset path, got " + detail::jsonTypeName(j));
      return std::nullopt;
    }
    std::string path = j.get<std::string>(), err;
    // The loader works on shared_ptr<void>, so typeid(A) goes along with the path to tell types
    // apart. The cast back is right only because the lambda made the pointer from a shared_ptr<A>.
    // The lambda refers to locals, so it must not be kept after the call.
    auto asset = std::static_pointer_cast<A>(loadAssetCached(
        *ctx.resources, typeid(A), path,
        [&](std::string& e) { return std::static_pointer_cast<void>(AssetTraits<A>::load(*ctx.resources, path, e)); },
        err));
    // Reported through ctx and not logged as the run-time loadAsset does, so the failure counts as
    // an error of this file. The general message is used when the loader left err empty.
    if (!asset) {
      ctx.error(err.empty() ? "cannot load asset '" + path + "'" : err);
      return std::nullopt;
    }
    return detail::constant(std::move(asset));
  }
};

}  // namespace fp
