/*
 * Runs the frame and keeps the lists behind it: woken components, pending starts, queued
 * destructions, delayed calls and sequences. A component enters through wake, waits in
 * pendingStart_, and is then called from live_ in each phase whose hook bit it still has. Hooks
 * may create, disable or destroy things in the middle of a walk, so the walks go by index, hold
 * handles, or work on lists taken out beforehand. Entries dropped during a pass leave an empty
 * slot, and the lists are compacted once the pass is over.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"

namespace fp {
namespace {
Engine* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // frame times are sums of floats; absorb their rounding
}  // namespace

Engine::Engine()
    : active_(std::make_unique<Scene>("", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  g_current = this;
  resources_ = std::make_unique<Resources>();
  sceneManager_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  tearingDown_ = true;
  // The root list is read again on every turn, because an onDestroy may add or remove roots.
  for (Scene* s : {active_.get(), persistent_.get()})
    while (!s->roots_.empty()) destroyNow(s->roots_.back().get());
  for (auto& c : coroutines_)
    if (c.handle) c.handle.destroy();
  coroutines_.clear();
  invokes_.clear();
  systems_.clear();
  // A later engine may have become current in the meantime; its registration is left alone.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}
bool Engine::hasCurrent() { return g_current != nullptr; }

// ---- objects ------------------------------------------------------------------------------

SceneObject* Engine::createObject(std::string name, SceneObject* parent) {
  std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
  SceneObject* raw = o.get();
  if (parent) {
    raw->parent_ = parent;
    raw->scene_ = parent->scene_;
    parent->children_.push_back(std::move(o));
    SceneObject::treeChanged();
  } else {
    active_->adopt(std::move(o));
  }
  return raw;
}

void Engine::destroy(SceneObject* o) {
  if (!o || o->pendingDestroy_) return;
  // The flag makes a second request a no-op, so an object is queued once.
  o->pendingDestroy_ = true;
  destroyObjects_.emplace_back(o);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  destroyComponents_.emplace_back(c);
}

void Engine::destroyImmediate(SceneObject* o) {
  if (!o) return;
  if (inFrame_) {
    // The frame is walking components and objects: freeing one now could pull it from under the
    // walk (or from under the very update asking). Tell the caller, and destroy it safely.
    log::error("destroyImmediate('" + o->name() + "') during a frame: use destroy(), which acts at the frame's end");
    assert(!"destroyImmediate during a frame");
    destroy(o);
    return;
  }
  destroyNow(o);
}

void Engine::dontDestroyOnLoad(SceneObject* o) {
  if (!o) return;
  while (o->parent_) o = o->parent_;  // the whole root survives, as a child cannot on its own
  if (o->scene_ == persistent_.get()) return;
  // Ownership moves from one scene's root list to the other's; the object itself stays where it
  // is, so pointers to it remain valid.
  std::unique_ptr<SceneObject> self = o->scene_->release(o);
  if (self) persistent_->adopt(std::move(self));
}

void Engine::destroyNow(SceneObject* o) {
  // Hooks below may destroy this same object; the handle tells afterwards whether it still exists.
  Handle<SceneObject> h(o);
  // Walk the subtree: onDisable while still active, then onDestroy, parent before children.
  std::vector<SceneObject*> order = treeLists_.take();
  std::vector<SceneObject*> stack = treeLists_.take();
  stack.push_back(o);
  while (!stack.empty()) {
    SceneObject* cur = stack.back();
    stack.pop_back();
    order.push_back(cur);
    // Pushed in reverse so the first child is popped first: with children A and B, A and its whole
    // subtree come before B.
    for (auto it = cur->children_.rbegin(); it != cur->children_.rend(); ++it) stack.push_back(it->get());
  }
  treeLists_.give(std::move(stack));
  std::vector<Handle<Component>> comps = componentLists_.take();
  for (SceneObject* cur : order) {
    cur->pendingDestroy_ = true;
    for (auto& c : cur->components_) comps.emplace_back(c.get());
  }
  // Every onDisable in the subtree runs before the first onDestroy, so a component being disabled
  // can still reach its neighbours.
  for (auto& hc : comps)
    if (Component* c = hc.get()) disableComponent(c);
  for (auto& hc : comps)
    if (Component* c = hc.get(); c && !c->destroyed_) {
      // Set before the hook, so a nested destruction reaching the same component does not call
      // onDestroy twice. A component that never woke gets no onDestroy.
      c->destroyed_ = true;
      if (c->awoken_) c->onDestroy();
    }
  // The pointers are compared here, not followed, as a hook may have freed some of these objects.
  for (SceneObject* cur : order) stopCoroutines(cur);
  treeLists_.give(std::move(order));
  for (auto& hc : comps)
    if (Component* c = hc.get()) forget(c, false);
  componentLists_.give(std::move(comps));
  // One pass for the whole subtree rather than one per component (which was quadratic).
  std::erase_if(pendingStart_, [](Component* c) { return c && c->destroyed_; });
  if (!h) return;  // an onDestroy destroyed it already
  // Detaching hands over ownership, and the reset then frees the object with its children and
  // components.
  std::unique_ptr<SceneObject> owned = o->detach();
  owned.reset();
}

void Engine::destroyComponentNow(Component* c) {
  disableComponent(c);
  if (!c->destroyed_) {
    c->destroyed_ = true;
    if (c->awoken_) c->onDestroy();
  }
  stopCoroutines(c);
  forget(c);
  // Read before the erase below, which frees c and its object_ with it.
  SceneObject* owner = c->object_;
  auto& list = owner->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);  // c is gone from here on
  owner->componentsChanged();
}

void Engine::forget(Component* c, bool unqueueStart) {
  // The slot is emptied rather than erased, so the indices of a phase in progress do not shift.
  // The zeroed hook byte makes runPhase skip it without reading the pointer. A component that
  // never woke has SIZE_MAX here and fails the range test.
  if (c->liveIndex_ < live_.size() && live_[c->liveIndex_] == c) {
    live_[c->liveIndex_] = nullptr;
    liveHooks_[c->liveIndex_] = 0;
    liveHoles_ = true;
  }
  c->liveIndex_ = SIZE_MAX;
  if (unqueueStart) std::erase(pendingStart_, c);
}

void Engine::flushDestroyed() {
  // Destroying may queue more (onDestroy of one object destroying another): loop until empty.
  // The queues swap with lent lists, so both keep their capacity.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Handle<Component>> comps = componentLists_.take();
    // After the swap the member queue is empty, so a destroy() made by a hook lands there for the
    // next round and not in the list being walked.
    comps.swap(destroyComponents_);
    for (auto& h : comps)
      if (Component* c = h.get()) destroyComponentNow(c);
    componentLists_.give(std::move(comps));
    std::vector<Handle<SceneObject>> objs = objectLists_.take();
    objs.swap(destroyObjects_);
    for (auto& h : objs)
      if (SceneObject* o = h.get()) destroyNow(o);
    objectLists_.give(std::move(objs));
  }
  closeLiveHoles();
}

void Engine::closeLiveHoles() {
  // Most frames forget nothing: the list and its indices are left as they are.
  if (!liveHoles_) return;
  // Slides the survivors down in order: A, empty, C becomes A, C, and C's liveIndex_ goes from 2
  // to 1. kept is at most i, so no entry is overwritten before it is read.
  size_t kept = 0;
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i]) {
      c->liveIndex_ = kept;
      live_[kept] = c;
      liveHooks_[kept++] = liveHooks_[i];
    }
  live_.resize(kept);
  liveHooks_.resize(kept);
  liveHoles_ = false;
}

namespace {
SceneObject* findIn(SceneObject& o, const std::function<bool(SceneObject&)>& pred) {
  // An inactive object hides its whole subtree, since nothing below it can be active in the
  // hierarchy.
  if (!o.activeInHierarchy()) return nullptr;
  if (pred(o)) return &o;
  for (auto& c : o.children())
    if (SceneObject* f = findIn(*c, pred)) return f;
  return nullptr;
}
void collectIn(SceneObject& o, const std::function<bool(SceneObject&)>& pred, std::vector<SceneObject*>& out) {
  if (!o.activeInHierarchy()) return;
  if (pred(o)) out.push_back(&o);
  for (auto& c : o.children()) collectIn(*c, pred, out);
}
}  // namespace

SceneObject* Engine::findObject(std::string_view name) const {
  SceneObject* found = nullptr;
  // forEachRoot cannot stop early, so the test on found skips the search in the remaining roots.
  forEachRoot([&](SceneObject& r) {
    if (!found) found = findIn(r, [&](SceneObject& o) { return o.name() == name; });
  });
  return found;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  forEachRoot([&](SceneObject& r) {
    if (!found) found = findIn(r, [&](SceneObject& o) { return o.compareTag(tag); });
  });
  return found;
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  forEachRoot([&](SceneObject& r) { collectIn(r, [&](SceneObject& o) { return o.compareTag(tag); }, out); });
  return out;
}

Scene& Engine::replaceActiveScene(std::string name, int buildIndex) {
  // Systems are told while the old objects still exist. An object that an onDestroy creates as a
  // root joins the old scene, and the loop below removes it too.
  for (auto& s : systems_) s->sceneUnloading(*this);
  while (!active_->roots_.empty()) destroyNow(active_->roots_.back().get());
  closeLiveHoles();
  active_ = std::make_unique<Scene>(std::move(name), buildIndex);
  return *active_;
}

// ---- lifecycle ----------------------------------------------------------------------------

void Engine::wake(Component* c) {
  if (c->destroyed_) return;
  // A component that has woken before goes straight to onEnable; awake and the entry in live_
  // happen once.
  if (c->awoken_) {
    enableComponent(c);
    return;
  }
  // Marked before the hook runs, so a wake reached from inside awake() does not call it again.
  c->awoken_ = true;
  c->liveIndex_ = live_.size();
  live_.push_back(c);
  liveHooks_.push_back(c->hooks_);
  Handle<Component> h(c);
  c->awake();
  // awake() may have destroyed or disabled the component or deactivated its object, so all three
  // are checked again.
  if (h && c->enabled_ && c->object_->activeInHierarchy()) enableComponent(c);
}

void Engine::enableComponent(Component* c) {
  if (c->enableCalled_ || !c->awoken_ || c->destroyed_) return;
  c->enableCalled_ = true;
  // Disabling and enabling again before the first start queues the component twice. startPending
  // copes: the first entry starts it, and started_ makes it drop the second.
  if (!c->started_) pendingStart_.push_back(c);
  c->onEnable();
}

void Engine::disableComponent(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared before the hook, so disabling again from inside onDisable does nothing.
  c->enableCalled_ = false;
  c->onDisable();
}

void Engine::wakeTree(SceneObject* root) {
  if (!root->activeInHierarchy()) return;
  Handle<SceneObject> h(root);
  // A snapshot of handles: awake() may add components, which would invalidate iterators, or
  // destroy some, whose handles then read null. The children below are treated the same way.
  std::vector<Handle<Component>> comps;
  for (auto& c : root->components_) comps.emplace_back(c.get());
  for (auto& hc : comps)
    if (Component* c = hc.get(); c && c->enabled_ && !c->awoken_) wake(c);
  if (!h) return;
  std::vector<Handle<SceneObject>> kids;
  for (auto& c : root->children_) kids.emplace_back(c.get());
  for (auto& k : kids)
    if (SceneObject* o = k.get()) wakeTree(o);
}

void Engine::notifySceneLoaded() {
  for (auto& s : systems_) s->sceneLoaded(*this);
}

// ---- the frame ----------------------------------------------------------------------------

void Engine::runFrame(float unscaledDt) {
  inFrame_ = true;
  time_.unscaledDeltaTime = unscaledDt;
  // With a time scale of 0.5, a real frame of 0.02 s advances game time by 0.01 s. The accumulator
  // is fed the scaled time, so a scale of 0 also stops the fixed steps.
  time_.deltaTime = unscaledDt * time_.timeScale;
  time_.unscaledTime += unscaledDt;
  time_.time += time_.deltaTime;
  time_.fixedAccumulator += time_.deltaTime;

  for (auto& s : systems_) s->input(*this);
  // Comes before the phases because they skip components that have not started; one woken during
  // update gets its first update next frame.
  startPending();
  fixedSteps();
  runPhase(Component::kUpdate);
  runInvokes();
  runCoroutines();
  for (auto& s : systems_) s->afterUpdate(*this);
  runPhase(Component::kLateUpdate);
  for (auto& s : systems_) s->afterLateUpdate(*this);
  // Still inside the frame, so a destroyImmediate from an onDestroy falls back to the queue, which
  // this flush goes on to empty.
  flushDestroyed();
  inFrame_ = false;
  // Runs with inFrame_ cleared, after the walks and deletions are finished, because a scene change
  // destroys objects directly.
  sceneManager_->applyPendingLoad();
  for (auto& s : systems_) s->endFrame(*this);
  for (auto& s : systems_) s->render(*this);
  // Counted last, so every hook above sees the same frame number; between frames currentFrame()
  // subtracts one to name the finished frame.
  ++time_.frameCount;
}

void Engine::runFrames(int n, float dt) {
  for (int i = 0; i < n; ++i) runFrame(dt);
}

void Engine::runSeconds(double seconds, float dt) {
  // Four frames of 0.25 s cover one second; the epsilon prevents a fifth when rounding leaves the
  // sum just short. dt must be positive, or the clock does not reach the end.
  double end = time_.unscaledTime + seconds - kTimeEpsilon;
  while (time_.unscaledTime < end) runFrame(dt);
}

void Engine::startPending() {
  // Components woken during a start() are started in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Components that are inactive for now keep their entry and are tried again next frame.
    if (!c || c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    c->start();
  }
  std::erase_if(pendingStart_, [](Component* c) { return !c || c->started_; });
}

void Engine::fixedSteps() {
  const double step = time_.fixedDeltaTime;
  // A step of zero would never drain the accumulator, and the loop below would not end.
  if (step <= 0) return;
  // With a step of 0.02 s, 0.05 s of saved time runs two steps and carries 0.01 s over to the next
  // frame.
  while (time_.fixedAccumulator + kTimeEpsilon >= step) {
    time_.fixedAccumulator -= step;
    runPhase(Component::kFixedUpdate);
    for (auto& s : systems_) s->fixedStep(*this, float(step));
  }
}

void Engine::runPhase(uint8_t hook) {
  const size_t n = live_.size();  // components woken during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    if (!(liveHooks_[i] & hook)) continue;  // forgotten, or its hook is the base's no-op
    Component* c = live_[i];
    if (!c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
    switch (hook) {
      case Component::kUpdate: c->update(); break;
      case Component::kFixedUpdate: c->fixedUpdate(); break;
      case Component::kLateUpdate: c->lateUpdate(); break;
      default: break;
    }
    // The base no-op clears its bit as it runs (destruction waits for the frame's end, so c lives).
    if (i < live_.size() && live_[i] == c) liveHooks_[i] = c->hooks_;
  }
}

// ---- scheduling ---------------------------------------------------------------------------

void Engine::invoke(Component* owner, float delay, std::function<void()> fn) {
  // The growing order number keeps calls due at the same moment in the order they were made, since
  // the sort in runInvokes is not stable.
  invokes_.push_back({Handle<Component>(owner), time_.time + delay, currentFrame(), invokeOrder_++, std::move(fn)});
}

void Engine::cancelInvokes(Component* owner) {
  std::erase_if(invokes_, [owner](const Invoke& i) { return i.owner.get() == owner; });
  // Calls already taken out for this frame's pass are dropped too.
  for (auto& i : dueInvokes_)
    if (i.owner.get() == owner) i.owner.reset();
}

void Engine::runInvokes() {
  std::vector<Invoke>& due = dueInvokes_;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    // A call made in frame 7 waits for frame 8 even with no delay. One made between frames 7 and 8
    // is also stamped 7, so frame 8 may run it.
    bool ready = it->createdFrame < time_.frameCount && time_.time + kTimeEpsilon >= it->due;
    if (!it->owner) {
      it = invokes_.erase(it);
    } else if (ready) {
      // Due calls are moved out before the first one runs, because a call may invoke again and
      // grow invokes_.
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Invoke& a, const Invoke& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  // By index: a call may cancel a later one of this pass (see cancelInvokes).
  for (size_t i = 0; i < due.size(); ++i)
    if (due[i].owner) {
      auto fn = std::move(due[i].fn);
      fn();
    }
  due.clear();
}

void Engine::startCoroutine(Component* owner, Task task) {
  // The handle is now owned here, so every path must either destroy it or store it in coroutines_.
  Task::Handle h = task.release();
  if (!h) return;
  if (!owner->object_->activeInHierarchy()) {
    log::warning("a sequence cannot start on the inactive object '" + owner->object_->name() + "'");
    h.destroy();
    return;
  }
  coroutines_.push_back({Handle<Component>(owner), Handle<SceneObject>(owner->object_), h});
  resumeAt(coroutines_.size() - 1);
}

void Engine::resumeAt(size_t index) {
  // Works on a copy of the handle and goes back to the entry by index: the sequence may start
  // another, which can reallocate coroutines_, or stop itself, which clears the entry.
  Task::Handle h = coroutines_[index].handle;
  h.promise().waiting = false;
  h.promise().running = true;
  h.resume();
  h.promise().running = false;
  // Done, or stopped while it ran (the entry was then cleared): either way it ends here.
  if (h.done() || !coroutines_[index].handle) {
    h.destroy();
    coroutines_[index].handle = {};
  }
}

bool Engine::waitIsOver(const WaitCondition& w) const {
  // Every wait lasts until a later frame, even one of zero seconds or one whose predicate already
  // holds.
  if (time_.frameCount <= w.startFrame) return false;
  switch (w.kind) {
    case WaitCondition::Kind::NextFrame: return true;
    case WaitCondition::Kind::ScaledSeconds: return time_.time - w.start + kTimeEpsilon >= w.duration;
    case WaitCondition::Kind::RealSeconds: return time_.unscaledTime - w.start + kTimeEpsilon >= w.duration;
    case WaitCondition::Kind::Until: return !w.predicate || w.predicate();
  }
  return true;
}

void Engine::runCoroutines() {
  // Sequences started during this pass have already run to their first wait, so they are left for
  // the next one.
  const size_t n = coroutines_.size();
  for (size_t i = 0; i < n; ++i) {
    Coroutine c = coroutines_[i];
    if (!c.handle) continue;
    // An inactive object ends its sequences for good instead of pausing them. Disabling only the
    // owner does not, as its enabled flag is not read here.
    if (!c.owner || !c.object || !c.object->activeInHierarchy()) {
      c.handle.destroy();
      coroutines_[i].handle = {};
      continue;
    }
    if (!waitIsOver(c.handle.promise().wait)) continue;
    resumeAt(i);
  }
  // Cleared entries are erased only after the loop, so the indices used by resumeAt stay correct.
  std::erase_if(coroutines_, [](const Coroutine& c) { return !c.handle; });
}

size_t Engine::runningCoroutines() const {
  return size_t(std::count_if(coroutines_.begin(), coroutines_.end(), [](const Coroutine& c) { return bool(c.handle); }));
}

void Engine::stopCoroutines(const Component* owner) {
  for (auto& c : coroutines_)
    if (c.handle && c.owner.get() == owner) cancel(c);
}

void Engine::stopCoroutines(const SceneObject* owner) {
  for (auto& c : coroutines_)
    if (c.handle && c.object.get() == owner) cancel(c);
}

void Engine::cancel(Coroutine& c) {
  // A running sequence cannot be destroyed under its own feet: the runner drops it afterwards.
  if (c.handle.promise().running) {
    // The empty entry is the signal: resumeAt finds it when the sequence next suspends or
    // finishes, and destroys the handle from its own copy.
    c.handle = {};
    return;
  }
  c.handle.destroy();
  c.handle = {};
}

// ---- waits --------------------------------------------------------------------------------

}  // namespace fp

void fp::WaitAwaiter::await_suspend(Task::Handle h) noexcept {
  WaitCondition& w = h.promise().wait;
  // The condition is copied into the promise, where runCoroutines looks for it.
  w = condition;
  const Time& t = Engine::current().time();
  // The start is taken from the clock that waitIsOver will compare with, so a wait in real seconds
  // still ends while the time scale is 0.
  w.start = w.kind == WaitCondition::Kind::RealSeconds ? t.unscaledTime : t.time;
  w.startFrame = Engine::current().currentFrame();
  h.promise().waiting = true;
}
