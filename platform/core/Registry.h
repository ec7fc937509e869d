#pragma once
// The component registry: every component type that scene files may name, with its fields
// declared once (name -> member) so the loader can set them by name.
//
//   class Mover : public fp::Component {
//    public:
//     float speed = 1;
//     fp::Handle<fp::SceneObject> target;
//     template <class F> static void describe(F& f) { f.field("speed", &Mover::speed).field("target", &Mover::target); }
//   };
//   fp::ComponentRegistry::get().add<Mover>("Mover");
//
// A derived component's describe calls its base's describe first, so base fields load too.
//
// A component made from a Def (BoxCollider2D from BoxCollider2DDef) names it as `using Def = ...`
// and is constructible from it; its fields are then the Def's describe, the loader fills a Def
// (every member defaulted) and builds the component from it, so the defaults live only in the Def.
//
//   struct SpringDef { float stiffness = 10; template <class F> static void describe(F& f) { f.field("stiffness", &SpringDef::stiffness); } };
//   class Spring : public fp::Component { public: using Def = SpringDef; explicit Spring(const SpringDef& d = {}); ... };
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"

namespace fp {

/// Sets one loaded field on what holds it: the component (as Component*), or the Def it is built from.
using FieldApply = std::function<void(void* target, InstanceContext&)>;

/// One loadable field: turns a JSON value into an assignment, or reports why it cannot.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<std::optional<FieldApply>(const nlohmann::json&, LoadContext&)> compile;
  /// The field's value as JSON that `compile` reads back (fields of Defs only; else empty).
  std::function<nlohmann::json(const void* target)> write;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  ///< With every field at its default.
  /// Types built from a Def: fills a default Def with the loaded fields and builds from it.
  std::function<std::unique_ptr<Component>(const std::vector<FieldApply>&, InstanceContext&)> createFromDef;
  std::vector<FieldInfo> fields;
  [[nodiscard]] bool builtFromDef() const { return static_cast<bool>(createFromDef); }
  [[nodiscard]] const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

namespace detail {
template <class M>
inline constexpr bool kIsHandle = false;
template <class T>
inline constexpr bool kIsHandle<Handle<T>> = true;

// The loader hands a component as Component*, a Def as itself.
template <class Target>
Target& fieldTarget(void* p) {
  if constexpr (std::is_base_of_v<Component, Target>) return static_cast<Target&>(*static_cast<Component*>(p));
  else return *static_cast<Target*>(p);
}
}  // namespace detail

/// Collects the fields of Target, a component or a Def (and of its bases, through their describe).
template <class Target>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldInfo>& fields) : fields_(fields) {}

  /// Declares a field stored in a member of Target or of one of its bases.
  template <class M, class B>
    requires std::is_base_of_v<B, Target>
  FieldList& field(std::string name, M B::*member) {
    // A Def is read before the file's objects exist: it holds values, never references.
    static_assert(std::is_base_of_v<Component, Target> || !detail::kIsHandle<M>, "a Def holds no references");
    FieldInfo info{std::move(name), Codec<M>::name(),
                   [member](const nlohmann::json& j, LoadContext& ctx) -> std::optional<FieldApply> {
                     auto r = Codec<M>::parse(j, ctx);
                     if (!r) return std::nullopt;
                     return FieldApply([member, r = std::move(*r)](void* t, InstanceContext& ic) {
                       detail::fieldTarget<Target>(t).*member = r(ic);
                     });
                   },
                   {}};
    if constexpr (!std::is_base_of_v<Component, Target> && requires(const M& m) { Codec<M>::write(m); })
      info.write = [member](const void* t) { return Codec<M>::write(static_cast<const Target*>(t)->*member); };
    fields_.push_back(std::move(info));
    return *this;
  }
  /// Declares a field set through a function (for values that need work when set).
  template <class V>
  FieldList& property(std::string name, std::function<void(Target&, V)> set) {
    fields_.push_back({std::move(name), Codec<V>::name(),
                       [set](const nlohmann::json& j, LoadContext& ctx) -> std::optional<FieldApply> {
                         auto r = Codec<V>::parse(j, ctx);
                         if (!r) return std::nullopt;
                         return FieldApply(
                             [set, r = std::move(*r)](void* t, InstanceContext& ic) { set(detail::fieldTarget<Target>(t), r(ic)); });
                       },
                       {}});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
};

template <class T>
concept Describable = requires(FieldList<T>& f) { T::describe(f); };

/// A component built from a Def: `using Def = ...;`, constructible from it, the Def describing the fields.
template <class T>
concept BuiltFromDef = requires { typename T::Def; } && std::is_constructible_v<T, const typename T::Def&> &&
                       Describable<typename T::Def>;

/// The fields of a Def, collected once from its describe.
template <class D>
  requires Describable<D>
[[nodiscard]] const std::vector<FieldInfo>& defFields() {
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> out;
    FieldList<D> list(out);
    D::describe(list);
    return out;
  }();
  return fields;
}

/// Compiles one field's value: errors carry the field's and `owner`'s names (the scene loader's rule).
[[nodiscard]] std::optional<FieldApply> compileField(const FieldInfo& field, const nlohmann::json& value,
                                                     std::string_view owner, LoadContext& ctx);
/// Compiles every key of a JSON object against `fields`; an unknown key is an error. False after any error.
bool compileFields(const nlohmann::json& j, const std::vector<FieldInfo>& fields, std::string_view owner,
                   LoadContext& ctx, std::vector<FieldApply>& out);

/// Reads a JSON object into a Def as the scene loader does: a key it lacks keeps the Def's default;
/// an unknown key, a wrong type or a value out of range is an error at ctx's file and JSON pointer
/// naming the field and `owner`, and gives nothing.
template <class D>
  requires Describable<D>
[[nodiscard]] std::optional<D> readDef(const nlohmann::json& j, LoadContext& ctx, std::string_view owner) {
  std::vector<FieldApply> applies;
  if (!compileFields(j, defFields<D>(), owner, ctx, applies)) return std::nullopt;
  D def{};
  InstanceContext ic;
  ic.file = ctx.file;
  for (auto& a : applies) a(&def, ic);
  return def;
}

/// Every field of a Def, defaults included, as the JSON object readDef reads back.
template <class D>
  requires Describable<D>
[[nodiscard]] nlohmann::json writeDef(const D& def) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& f : defFields<D>())
    if (f.write) out[f.name] = f.write(&def);
  return out;
}

class ComponentRegistry {
 public:
  [[nodiscard]] static ComponentRegistry& get();

  /// Registers T under `name`; registering the same name again replaces nothing and returns the first.
  template <class T>
  ComponentType& add(std::string name) {
    if (auto it = byName_.find(name); it != byName_.end()) return *it->second;
    auto type = std::make_unique<ComponentType>();
    type->name = name;
    type->type = typeid(T);
    if constexpr (BuiltFromDef<T>) {
      using D = typename T::Def;
      type->create = [] { return std::unique_ptr<Component>(new T(D{})); };
      type->createFromDef = [](const std::vector<FieldApply>& fields, InstanceContext& ic) {
        D def{};
        for (auto& f : fields) f(&def, ic);
        return std::unique_ptr<Component>(new T(def));
      };
      type->fields = defFields<D>();
    } else {
      type->create = [] { return std::unique_ptr<Component>(new T()); };
      if constexpr (Describable<T>) {
        FieldList<T> list(type->fields);
        T::describe(list);
      }
    }
    ComponentType& ref = *type;
    byType_[typeid(T)] = &ref;
    byName_[std::move(name)] = std::move(type);
    return ref;
  }
  [[nodiscard]] const ComponentType* find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
  }
  template <class T>
  [[nodiscard]] const ComponentType* typeOf() const {
    auto it = byType_.find(typeid(T));
    return it == byType_.end() ? nullptr : it->second;
  }
  [[nodiscard]] const ComponentType* typeOf(const Component& c) const {
    auto it = byType_.find(typeid(c));
    return it == byType_.end() ? nullptr : it->second;
  }
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, ComponentType*> byType_;
};

}  // namespace fp
