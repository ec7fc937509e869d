#pragma once
// The base of every behaviour attached to a scene object, with the lifecycle hooks the engine
// calls. Hooks are ordinary virtuals; overrides may be private.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Handle.h"
#include "platform/core/Task.h"

namespace fp {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;
class Engine;
struct ComponentType;

class Component : public Live {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] SceneObject& object() const { return *object_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Engine& engine() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  /// Enables or disables; onEnable/onDisable run when the object is active in the hierarchy.
  void setEnabled(bool e);
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool started() const { return started_; }

  /// Calls fn after `delay` seconds of scaled time, at a frame boundary; dropped if this component dies.
  void invoke(float delay, std::function<void()> fn);
  /// Drops every pending delayed call of this component.
  void cancelInvokes();
  /// Starts a timed sequence owned by this component's object: it runs to its first wait now.
  void startCoroutine(Task task);
  /// Ends every sequence this component started.
  void stopAllCoroutines();

  /// The registered type of this component, or null for types not in the registry.
  void setType(const ComponentType* t) { type_ = t; }
  /// Sets the enabled flag without lifecycle calls (for the loader, before waking).
  void setEnabledSilently(bool e) { enabled_ = e; }
  [[nodiscard]] const ComponentType* type() const { return type_; }

  // Lifecycle, called by the engine.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() { hooks_ &= ~kUpdate; }
  virtual void fixedUpdate() { hooks_ &= ~kFixedUpdate; }
  virtual void lateUpdate() { hooks_ &= ~kLateUpdate; }
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Contacts, delivered after the physics step. `other` is valid for the call only.
  virtual void onTriggerEnter(Collider2D& /*other*/) {}
  virtual void onTriggerExit(Collider2D& /*other*/) {}
  virtual void onCollisionBegin(const Collision2D& /*c*/) {}
  virtual void onCollisionEnd(const Collision2D& /*c*/) {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class SceneLoader;
  friend class Prototype;

  enum : uint8_t { kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };
  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  size_t liveIndex_ = SIZE_MAX;  // position in the engine's list of woken components
  uint8_t hooks_ = kUpdate | kFixedUpdate | kLateUpdate;  // cleared when a base no-op runs
};

}  // namespace fp
