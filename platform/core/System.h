#pragma once
// Engine systems (physics, tweens, UI, rendering, storage) plug into the frame at fixed points.

namespace fp {

class Engine;

/// A service driven by the frame loop. Each hook is called once per frame (fixedStep once per step).
class System {
 public:
  virtual ~System() = default;
  virtual void input(Engine&) {}                      ///< Start of frame: pointer and keys.
  virtual void fixedStep(Engine&, float /*dt*/) {}    ///< After component fixedUpdates: step and dispatch contacts.
  virtual void afterUpdate(Engine&) {}                ///< After updates, delayed calls and sequences: tweens.
  virtual void afterLateUpdate(Engine&) {}            ///< After late updates: layout.
  virtual void endFrame(Engine&) {}                   ///< After deletions and scene change: make writes durable.
  virtual void render(Engine&) {}                     ///< Last: draw the frame.
  virtual void sceneUnloading(Engine&) {}             ///< Before the objects of the active scene are destroyed.
  virtual void sceneLoaded(Engine&) {}                ///< After a new scene has been woken.
};

}  // namespace fp
