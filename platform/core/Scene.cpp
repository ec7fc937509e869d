/*
 * Holds a scene's root objects and passes their ownership in and out; each change to the root list
 * also advances the process-wide tree counter, which makes results kept from earlier walks stale.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace fp {

Scene::~Scene() {
  SceneObject::treeChanged();
  roots_.clear();
}

void Scene::adopt(std::unique_ptr<SceneObject> o) {
  SceneObject::treeChanged();
  o->parent_ = nullptr;
  o->setSceneRecursive(this);
  roots_.push_back(std::move(o));
}

std::unique_ptr<SceneObject> Scene::release(SceneObject* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [o](auto& p) { return p.get() == o; });
  // Not a root here: nothing changes.
  if (it == roots_.end()) return nullptr;
  SceneObject::treeChanged();
  std::unique_ptr<SceneObject> out = std::move(*it);
  roots_.erase(it);
  return out;
}

}  // namespace fp
