#pragma once
// The rule of the game's long-lived managers: the first one created becomes the instance, a
// later copy (from the next scene that carries one) destroys its own object, and the object is
// kept across scene loads.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace game {

/// Called from the manager's awake.
template <class T>
void claimFirstInstance(T*& instance, T* self) {
  fp::Engine& engine = self->engine();
  if (!instance)
    instance = self;
  else
    engine.destroy(&self->object());
  engine.dontDestroyOnLoad(&self->object());
}

/// Called from the manager's onDestroy.
template <class T>
void releaseInstance(T*& instance, const T* self) {
  if (instance == self) instance = nullptr;
}

}  // namespace game
