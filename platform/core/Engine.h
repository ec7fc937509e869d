#pragma once
// The engine: owns the scenes and their objects, the clocks, the systems and the scheduler, and
// runs the frame. One engine is current at a time (Engine::current()); tests make their own.
//
// The frame, in order:
//   input -> start pending components -> fixed steps (fixedUpdate, then physics + contacts)
//   -> update -> delayed calls and sequences -> tweens -> lateUpdate -> layout
//   -> deletions -> scene change -> durable writes -> drawing
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/System.h"
#include "platform/core/Task.h"
#include "platform/core/Time.h"

namespace fp {

class Component;
class SceneManager;
class Resources;

class Engine {
 public:
  Engine();   ///< Makes this the current engine, with empty scenes and no systems.
  ~Engine();  ///< Destroys every object (onDisable/onDestroy run), then the systems.
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The engine of this process; set by the constructor, cleared by the destructor.
  [[nodiscard]] static Engine& current();
  [[nodiscard]] static bool hasCurrent();  ///< False before the first engine and after the last one died.

  // Objects.
  /// Creates an active, empty object, a root of the active scene or a child of `parent`.
  SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
  /// Destroys at the end of the frame; the handles to it read as empty from then on.
  void destroy(SceneObject* o);
  void destroy(Component* c);  ///< Destroys one component at the end of the frame.
  /// Destroys now, with onDisable/onDestroy, between frames only.
  /// @warning during a frame the tree is being walked: the call is logged as an error, asserts in
  /// debug builds, and falls back to destroy().
  void destroyImmediate(SceneObject* o);
  /// Moves a root object (with its subtree) out of the active scene so scene loads keep it.
  void dontDestroyOnLoad(SceneObject* o);

  // Look-ups over the active scene and the objects that survive loads; active objects only.
  [[nodiscard]] SceneObject* findObject(std::string_view name) const;  ///< First object named `name`, depth first.
  [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;  ///< First object tagged `tag`.
  [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;  ///< Every object tagged `tag`.
  /// First component of type T on an active object, roots in order, depth first.
  template <class T>
  [[nodiscard]] T* findObjectOfType() const {
    T* found = nullptr;
    forEachRoot([&](SceneObject& r) {
      if (!found) found = r.getComponentInChildren<T>();
    });
    return found;
  }
  /// Every component of type T on active objects.
  template <class T>
  [[nodiscard]] std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    forEachRoot([&](SceneObject& r) {
      auto v = r.getComponentsInChildren<T>();
      out.insert(out.end(), v.begin(), v.end());
    });
    return out;
  }
  /// Calls fn for each root of the active scene, then of the objects that survive loads.
  /// @warning fn must not destroy at once (destroyImmediate); destroy() is safe.
  template <class F>
  void forEachRoot(F&& fn) const {
    // By index: fn may add roots (they are visited too).
    for (const Scene* s : {active_.get(), persistent_.get()})
      for (size_t i = 0; i < s->roots().size(); ++i) fn(*s->roots()[i]);
  }

  // Scenes.
  [[nodiscard]] Scene& activeScene() { return *active_; }          ///< The scene new objects go to.
  [[nodiscard]] Scene& persistentScene() { return *persistent_; }  ///< The objects that survive loads.
  /// Replaces the active scene now with an empty one, destroying its objects (the scene manager's
  /// step between frames; tests use it to stand for a scene change). Prefer scenes().loadScene().
  Scene& replaceActiveScene(std::string name, int buildIndex);
  [[nodiscard]] SceneManager& scenes() { return *sceneManager_; }  ///< Scene loads by name or build index.
  [[nodiscard]] Resources& resources() { return *resources_; }     ///< Content by resource path.

  // Time.
  [[nodiscard]] const Time& time() const { return time_; }  ///< The clocks.
  void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }  ///< 0 stops game time; negatives read as 0.
  void setFixedDeltaTime(float dt) { time_.fixedDeltaTime = dt; }  ///< Length of one physics step.
  [[nodiscard]] Random& random() { return random_; }  ///< The engine's seeded random numbers.

  /// Runs one frame that lasted `unscaledDt` real seconds.
  void runFrame(float unscaledDt);
  /// Runs `n` frames of `dt` each (the headless loop).
  void runFrames(int n, float dt = kFixedFrameTime);
  /// Runs frames of `dt` until `seconds` of unscaled time have passed.
  void runSeconds(double seconds, float dt = kFixedFrameTime);
  [[nodiscard]] bool inFrame() const { return inFrame_; }  ///< True while runFrame walks the tree.
  /// The frame a wait or delay started now belongs to: between frames, the one just finished.
  [[nodiscard]] long currentFrame() const { return inFrame_ ? time_.frameCount : time_.frameCount - 1; }

  // Systems.
  /// Adds a system. Its hooks run after those of the systems added before it, at each point of
  /// the frame, so the order of calls is the frame's order: app/EngineBuilder writes it once.
  template <class T>
  T* addSystem(std::unique_ptr<T> s) {
    T* raw = s.get();
    systems_.push_back(std::move(s));
    return raw;
  }
  /// The first system of type T, or null.
  template <class T>
  [[nodiscard]] T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Scheduling: call Component::invoke and Component::startCoroutine; these count what waits.
  [[nodiscard]] size_t pendingInvokes() const { return invokes_.size(); }  ///< Delayed calls not yet run.
  /// Sequences still running (a stopped one is not counted, though its entry goes at the next pass).
  [[nodiscard]] size_t runningCoroutines() const;

 private:
  // Lifecycle plumbing, reached only by objects, components, the loader and the scene manager.
  friend class Component;
  friend class SceneObject;
  friend class Prototype;
  friend class SceneManager;
  void invoke(Component* owner, float delay, std::function<void()> fn);
  void cancelInvokes(Component* owner);
  void startCoroutine(Component* owner, Task task);
  void stopCoroutines(const Component* owner);
  void stopCoroutines(const SceneObject* owner);
  void wake(Component* c);               // awake (once), then onEnable if enabled and active
  void enableComponent(Component* c);    // onEnable if not yet enabled
  void disableComponent(Component* c);   // onDisable if enabled
  void wakeTree(SceneObject* root);      // wake every component of an active subtree, in order
  void notifySceneLoaded();              // tells the systems a new scene is awake

  struct Invoke {
    Handle<Component> owner;
    double due;
    long createdFrame;
    uint64_t order;
    std::function<void()> fn;
  };
  // Lists lent to a pass and given back, so that passes which may nest (a destruction's onDestroy
  // destroying at once) keep their capacity from frame to frame.
  template <class T>
  class ListPool {
   public:
    std::vector<T> take() {
      if (spare_.empty()) return {};
      std::vector<T> v = std::move(spare_.back());
      spare_.pop_back();
      return v;
    }
    void give(std::vector<T>&& v) {
      v.clear();
      spare_.push_back(std::move(v));
    }

   private:
    std::vector<std::vector<T>> spare_;
  };
  struct Coroutine {
    Handle<Component> owner;
    Handle<SceneObject> object;
    Task::Handle handle;
  };

  void startPending();
  void fixedSteps();
  void runPhase(uint8_t hook);
  void runInvokes();
  void runCoroutines();
  [[nodiscard]] bool waitIsOver(const WaitCondition& w) const;
  void resumeAt(size_t index);
  void cancel(Coroutine& c);
  void flushDestroyed();
  void destroyNow(SceneObject* o);
  void destroyComponentNow(Component* c);
  void forget(Component* c, bool unqueueStart = true);  // false: the caller clears pendingStart_ itself
  void closeLiveHoles();  // drops forgotten entries from live_, keeping the order

  Time time_;
  Random random_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<SceneManager> sceneManager_;
  std::unique_ptr<Resources> resources_;
  std::vector<std::unique_ptr<System>> systems_;

  std::vector<Component*> live_;     // woken components in creation order; null = forgotten
  std::vector<uint8_t> liveHooks_;   // their hooks as last seen: a pass reads only the components it calls
  bool liveHoles_ = false;           // live_ holds forgotten entries to close up
  std::vector<Component*> pendingStart_;
  std::vector<Handle<SceneObject>> destroyObjects_;
  std::vector<Handle<Component>> destroyComponents_;
  ListPool<Handle<SceneObject>> objectLists_;
  ListPool<Handle<Component>> componentLists_;
  ListPool<SceneObject*> treeLists_;
  std::vector<Invoke> invokes_;
  std::vector<Invoke> dueInvokes_;  // the calls of the pass running now
  std::vector<Coroutine> coroutines_;
  uint64_t invokeOrder_ = 0;
  bool inFrame_ = false;
  bool tearingDown_ = false;
};

/// The current engine's clocks.
[[nodiscard]] inline const Time& time() { return Engine::current().time(); }

}  // namespace fp
