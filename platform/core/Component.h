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

  [[nodiscard]] SceneObject& object() const { return *object_; }  ///< The object it is attached to.
  [[nodiscard]] Transform& transform() const;  ///< The object's transform.
  [[nodiscard]] Engine& engine() const;        ///< The current engine.

  [[nodiscard]] bool enabled() const { return enabled_; }  ///< Its own flag, whatever the object's state.
  /// Enables or disables; onEnable/onDisable run when the object is active in the hierarchy.
  /// Before the component is attached it only sets the flag (a component added disabled never wakes).
  void setEnabled(bool e);
  [[nodiscard]] bool isActiveAndEnabled() const;  ///< Enabled, on an object active in the hierarchy.
  [[nodiscard]] bool started() const { return started_; }  ///< True once start() has run.

  /// Calls fn after `delay` seconds of scaled time, at a frame boundary; dropped if this component dies.
  void invoke(float delay, std::function<void()> fn);
  /// Drops every pending delayed call of this component.
  void cancelInvokes();
  /// Starts a timed sequence owned by this component's object: it runs to its first wait now.
  void startCoroutine(Task task);
  /// Ends every sequence this component started.
  void stopAllCoroutines();

  /// The registered type of this component (set by the loader), or null for types not in the registry.
  [[nodiscard]] const ComponentType* type() const { return type_; }

  // Lifecycle, called by the engine.
  virtual void awake() {}                                    ///< Once, when first woken (created active, or activated).
  virtual void onEnable() {}                                 ///< Each time it becomes active and enabled.
  virtual void start() {}                                    ///< Once, before its first update.
  virtual void update() { hooks_ &= ~kUpdate; }              ///< Every frame.
  virtual void fixedUpdate() { hooks_ &= ~kFixedUpdate; }    ///< Every physics step, before the step.
  virtual void lateUpdate() { hooks_ &= ~kLateUpdate; }      ///< Every frame, after tweens.
  virtual void onDisable() {}                                ///< Each time it stops being active and enabled.
  virtual void onDestroy() {}                                ///< Once, when destroyed (after onDisable).

  // Contacts, delivered after the physics step. `other` is valid for the call only.
  virtual void onTriggerEnter(Collider2D& /*other*/) {}      ///< A trigger of either side began to overlap.
  virtual void onTriggerExit(Collider2D& /*other*/) {}       ///< That overlap ended (or a side left the world).
  virtual void onCollisionBegin(const Collision2D& /*c*/) {} ///< Two solid colliders began to touch.
  virtual void onCollisionEnd(const Collision2D& /*c*/) {}   ///< They stopped touching.

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Prototype;  // its builder sets the registered type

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
