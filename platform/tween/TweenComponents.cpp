/*
 * Maps the type strings used in scene files to the tween component classes, through the one shared
 * ComponentRegistry.
 */
#include "platform/tween/TweenComponents.h"

#include "platform/core/Registry.h"
#include "platform/tween/Animator.h"
#include "platform/tween/ParticleSystem.h"
#include "platform/tween/TweenAnimation.h"

namespace fp {

void registerTweenComponents() {
  auto& r = ComponentRegistry::get();
  r.add<TweenAnimation>("TweenAnimation");
  r.add<Animator>("Animator");
  r.add<ParticleSystem>("ParticleSystem");
}

}  // namespace fp
