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

using FieldApply = std::function<void(Component&, InstanceContext&)>;

/// One loadable field: turns a JSON value into an assignment, or reports why it cannot.
struct FieldInfo {
  std::string name;
  std::string typeName;
  std::function<std::optional<FieldApply>(const nlohmann::json&, LoadContext&)> compile;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  [[nodiscard]] const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

/// Collects the fields of T (and of its bases, through their describe).
template <class T>
class FieldList {
 public:
  explicit FieldList(ComponentType& type) : type_(type) {}

  /// Declares a field stored in a member of T or of one of its bases.
  template <class M, class B>
    requires std::is_base_of_v<B, T>
  FieldList& field(std::string name, M B::*member) {
    type_.fields.push_back({std::move(name), Codec<M>::name(),
                            [member](const nlohmann::json& j, LoadContext& ctx) -> std::optional<FieldApply> {
                              auto r = Codec<M>::parse(j, ctx);
                              if (!r) return std::nullopt;
                              return FieldApply([member, r = std::move(*r)](Component& c, InstanceContext& ic) {
                                static_cast<T&>(c).*member = r(ic);
                              });
                            }});
    return *this;
  }
  /// Declares a field set through a function (for values that need work when set).
  template <class V>
  FieldList& property(std::string name, std::function<void(T&, V)> set) {
    type_.fields.push_back({std::move(name), Codec<V>::name(),
                            [set](const nlohmann::json& j, LoadContext& ctx) -> std::optional<FieldApply> {
                              auto r = Codec<V>::parse(j, ctx);
                              if (!r) return std::nullopt;
                              return FieldApply([set, r = std::move(*r)](Component& c, InstanceContext& ic) {
                                set(static_cast<T&>(c), r(ic));
                              });
                            }});
    return *this;
  }

 private:
  ComponentType& type_;
};

template <class T>
concept Describable = requires(FieldList<T>& f) { T::describe(f); };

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
    type->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (Describable<T>) {
      FieldList<T> list(*type);
      T::describe(list);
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
