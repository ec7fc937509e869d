/*
 * Passes a component's requests to the current engine with the component as owner, so its delayed
 * calls and sequences can be found and dropped later.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fp {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return Engine::current(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  SceneObject::treeChanged();
  // Before attachment, or on an inactive object, the flag is all that changes; wakeTree reads it
  // when it reaches the component.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (e)
    engine().wake(this);
  else
    engine().disableComponent(this);
}

void Component::invoke(float delay, std::function<void()> fn) { engine().invoke(this, delay, std::move(fn)); }
void Component::cancelInvokes() { engine().cancelInvokes(this); }
void Component::startCoroutine(Task task) { engine().startCoroutine(this, std::move(task)); }
void Component::stopAllCoroutines() { engine().stopCoroutines(this); }

}  // namespace fp
