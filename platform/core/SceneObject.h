#pragma once
// A scene object: name, tag, layer, active flag, transform, components and owned children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace fp {

class Component;
class Scene;
class Engine;

class SceneObject : public Live {
 public:
  ~SceneObject() override;

  [[nodiscard]] const std::string& name() const { return name_; }  ///< Its name (not unique).
  void setName(std::string n) { name_ = std::move(n); }              ///< Renames it.
  [[nodiscard]] const std::string& tag() const { return tag_; }     ///< Its tag, "Untagged" by default.
  void setTag(std::string t) { tag_ = std::move(t); }                ///< Retags it.
  [[nodiscard]] bool compareTag(std::string_view t) const { return tag_ == t; }  ///< True when tagged t.
  [[nodiscard]] int layer() const { return layer_; }  ///< Physics and query layer, 0..31.
  void setLayer(int l) { layer_ = l; }                ///< Moves it to another layer.

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }  ///< Its own flag.
  [[nodiscard]] bool activeInHierarchy() const;                  ///< Its flag and every parent's.
  /// Activates or deactivates; components get onEnable/onDisable, sequences of a deactivated object end.
  void setActive(bool active);

  [[nodiscard]] Transform& transform() { return transform_; }              ///< Its placement.
  [[nodiscard]] const Transform& transform() const { return transform_; }  ///< Its placement.

  [[nodiscard]] SceneObject* parent() const { return parent_; }           ///< Null for a root.
  [[nodiscard]] size_t childCount() const { return children_.size(); }    ///< Number of direct children.
  /// Makes room for n children in all, so that parenting that many here later allocates nothing.
  void reserveChildren(size_t n) { children_.reserve(n); }
  /// The i-th direct child, or null past the end.
  [[nodiscard]] SceneObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  [[nodiscard]] int siblingIndex() const;  ///< Its position among its parent's children (or the scene's roots).
  /// The descendant at a "/"-separated path of child names, or null.
  [[nodiscard]] SceneObject* find(std::string_view path) const;
  /// Moves under another parent (null: a root of this object's scene), keeping world placement if asked.
  void setParent(SceneObject* parent, bool keepWorldPlacement = true);
  [[nodiscard]] bool isDescendantOf(const SceneObject* ancestor) const;  ///< True when ancestor is a parent, grandparent ... (not itself).

  [[nodiscard]] Scene* scene() const { return scene_; }  ///< The scene that owns it.
  [[nodiscard]] bool pendingDestroy() const { return pendingDestroy_; }  ///< Destroyed this frame; gone at its end.

  /// Adds a component of type T; it is woken at once if the object is active in the hierarchy.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c));
    return raw;
  }
  /// Adds an already constructed component; woken at once as addComponent's are.
  Component* attach(std::unique_ptr<Component> c);

  /// The first component of type T on this object, or null.
  template <class T>
  [[nodiscard]] T* getComponent() const {
    // Look-ups repeat every frame (layout, drawing, contacts); remember each answer until the
    // object's components change, since a cast per component per query adds up.
    const std::type_info* key = &typeid(T);
    if (void* const* found = lookups_.find(key)) return static_cast<T*>(*found);
    T* result = nullptr;
    for (auto& c : components_)
      if ((result = castComponent<T>(c.get()))) break;
    lookups_.add(key, result);
    return result;
  }
  /// Calls fn on each T of the object in order, without gathering them first.
  /// @warning fn must not add or destroy components of this object at once.
  template <class T, class F>
  void forEachComponent(F&& fn) const {
    if (!getComponent<T>()) return;
    for (auto& c : components_)
      if (auto* t = castComponent<T>(c.get())) fn(*t);
  }
  /// Every component of type T on this object.
  template <class T>
  [[nodiscard]] std::vector<T*> getComponents() const {
    std::vector<T*> out;
    if (!getComponent<T>()) return out;  // remembered: most objects have none of a kind
    for (auto& c : components_)
      if (auto* t = castComponent<T>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant, depth first; inactive descendants only if asked.
  template <class T>
  [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& ch : children_)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// Every T on this object and its descendants, depth first; inactive ones only if asked.
  template <class T>
  [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collect<T>(out, includeInactive);
    return out;
  }
  /// First T on this object or an ancestor.
  template <class T>
  [[nodiscard]] T* getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  /// Its components in the order added. @warning iterate a copy if the loop adds or destroys at once.
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Its children in order. @warning iterate a copy if the loop reparents or destroys at once.
  [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }

  /// Counts every change, in the process, of which objects and components exist, their parents and
  /// order, and their active and enabled flags: what a walk of the tree finds is the same while it
  /// stands still, so drawing and layout keep what they found (transforms are counted apart).
  [[nodiscard]] static uint64_t treeEpoch() { return treeEpoch_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;  // its enabled flag is part of the tree
  friend class Prototype;  // its builder attaches components unwoken and sets flags silently
  SceneObject(Engine& engine, std::string name);
  static void treeChanged() { ++treeEpoch_; }

  // The loader's side: the whole file wakes once every field is in.
  Component* attachUnwoken(std::unique_ptr<Component> c);
  void setActiveSilently(bool active) {
    activeSelf_ = active;
    treeChanged();
  }
  // Forgets remembered getComponent answers; called whenever the component list changes.
  void componentsChanged() {
    lookups_.clear();
    treeChanged();
  }

  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    if (getComponent<T>())
      for (auto& c : components_)
        if (auto* t = castComponent<T>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->collect<T>(out, includeInactive);
  }
  void propagateActive(bool wasActive);
  void setSceneRecursive(Scene* s);
  std::unique_ptr<SceneObject> detach();

  // Remembered getComponent answers by type. An object is asked about a handful of types (ten at
  // most in the shipped scenes), so they sit inline: the first question after an object wakes or
  // appears, often in the middle of play, allocates nothing.
  class Lookups {
   public:
    [[nodiscard]] void* const* find(const std::type_info* key) const {
      for (int i = 0; i < count_; ++i)
        if (inline_[i].first == key) return &inline_[i].second;
      for (const auto& e : more_)
        if (e.first == key) return &e.second;
      return nullptr;
    }
    void add(const std::type_info* key, void* found) {
      if (count_ < kInline) inline_[count_++] = {key, found};
      else more_.emplace_back(key, found);
    }
    void clear() {
      count_ = 0;
      more_.clear();
    }

   private:
    static constexpr int kInline = 12;
    std::pair<const std::type_info*, void*> inline_[kInline];
    int count_ = 0;
    std::vector<std::pair<const std::type_info*, void*>> more_;
  };

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  Transform transform_{*this};
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  mutable Lookups lookups_;
  static inline uint64_t treeEpoch_ = 0;
};

}  // namespace fp
