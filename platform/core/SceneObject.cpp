/*
 * Implements the object tree: each object owns its components and children through unique_ptr,
 * while parent_ and scene_ are plain back pointers. Changes to the tree advance a process-wide
 * counter. setActive and setParent compare the effective active state before and after the change,
 * and call propagateActive only when it flipped. Reparenting moves ownership through detach, then
 * into the new parent's list or the scene's roots.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace fp {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
  treeChanged();
  // Children go first, while this object's components still exist; the components then go last
  // added first.
  children_.clear();
  while (!components_.empty()) {
    components_.pop_back();
    componentsChanged();  // a destructor may have asked for a component that is now gone
  }
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  treeChanged();
  // Under an inactive parent the effective state is false both before and after, so only the flag
  // changes and no component is told.
  if (was != activeInHierarchy()) propagateActive(was);
}

void SceneObject::propagateActive(bool wasActive) {
  bool now = !wasActive;
  // Copies, since onEnable/onDisable may add components or children: on stacks kept between
  // calls (the walk recurses), so switching a subtree on or off allocates nothing once warm.
  static thread_local std::vector<Component*> comps;
  static thread_local std::vector<Handle<SceneObject>> kids;
  const size_t compBase = comps.size();
  for (auto& c : components_) comps.push_back(c.get());
  const size_t compEnd = comps.size();
  // Indexed, not iterated: a nested call may grow this shared vector and move its storage. Each
  // call cuts it back to its own base, leaving the outer calls' entries intact.
  for (size_t i = compBase; i < compEnd; ++i) {
    Component* c = comps[i];
    if (now) {
      if (c->enabled()) engine_.wake(c);
    } else {
      engine_.disableComponent(c);
    }
  }
  comps.resize(compBase);
  if (!now) engine_.stopCoroutines(this);
  const size_t kidBase = kids.size();
  for (auto& c : children_) kids.emplace_back(c.get());
  const size_t kidEnd = kids.size();
  // An earlier child's callbacks may have destroyed this one, hence the handle and the null test.
  // A child whose own flag is off was inactive before and stays so, and its subtree is skipped.
  for (size_t i = kidBase; i < kidEnd; ++i)
    if (SceneObject* k = kids[i].get(); k && k->activeSelf_) k->propagateActive(wasActive);
  kids.resize(kidBase);
}

int SceneObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return int(i);
  return -1;
}

// Takes the first child with a matching name at each level and does not back up: if two children
// are named "A", "A/B" searches only the first. An empty path gives this object itself.
SceneObject* SceneObject::find(std::string_view path) const {
  const SceneObject* cur = this;
  while (cur && !path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(cur);
}

bool SceneObject::isDescendantOf(const SceneObject* ancestor) const {
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

// Hands ownership to the caller. A former child keeps its scene_, which setParent relies on when
// it makes the object a root.
std::unique_ptr<SceneObject> SceneObject::detach() {
  treeChanged();
  if (parent_) {
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
  }
  return scene_->release(this);
}

void SceneObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setSceneRecursive(s);
}

namespace {
// Splits a 2D affine into position, rotation and scale.
void decompose(const Affine& m, Vec3& pos, float& rot, Vec3& scale) {
  pos = {m.tx, m.ty, m.tz};
  float sx = std::sqrt(m.a * m.a + m.b * m.b);
  rot = std::atan2(m.b, m.a) / kDegToRad;
  // Dividing the determinant by sx keeps the sign of a mirrored y axis: a=2, b=0, c=0, d=-3 gives
  // sx=2, rotation 0 and sy=-6/2=-3. When sx is near zero, the length of the y axis is used
  // instead, which avoids the division.
  float sy = sx > 1e-20f ? (m.a * m.d - m.b * m.c) / sx : std::sqrt(m.c * m.c + m.d * m.d);
  scale = {sx, sy, m.sz};
}
}  // namespace

void SceneObject::setParent(SceneObject* parent, bool keepWorldPlacement) {
  // Parenting to itself or a descendant would make the object own itself in a loop.
  if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(this))) return;
  bool was = activeInHierarchy();
  Affine world = transform_.world();
  Vec3 keptScaleZ = transform_.localScale();
  std::unique_ptr<SceneObject> self = detach();
  treeChanged();
  if (parent) {
    parent_ = parent;
    setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->adopt(std::move(self));
  }
  if (keepWorldPlacement) {
    // World is parent times local, so local is the parent's inverse times world: under an
    // unrotated, unscaled parent at x=10, an object at world x=12 gets local x=2.
    Affine local = parent ? parent->transform().world().inverse() * world : world;
    Vec3 p, s;
    float r;
    decompose(local, p, r, s);
    if (keptScaleZ.z == 0) s.z = 0;  // keep a flat z scale flat
    transform_.setLocalPosition(p);
    transform_.setLocalRotation(r);
    transform_.setLocalScale(s);
  }
  // Needed even when the local values were left alone, since the new parent gives them another
  // world placement.
  transform_.markDirty();
  if (was != activeInHierarchy()) propagateActive(was);
}

Component* SceneObject::attach(std::unique_ptr<Component> c) {
  Component* raw = attachUnwoken(std::move(c));
  if (activeInHierarchy() && raw->enabled()) engine_.wake(raw);
  return raw;
}

Component* SceneObject::attachUnwoken(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  // Without this, a null that getComponent remembered for this type would keep hiding the new
  // component.
  componentsChanged();
  return raw;
}

}  // namespace fp
