#pragma once
// Holds a rigid body still every frame and pushes it away from this object with a fixed force.
// With no body given, the first solid contact with an obstacle makes it hold its own body.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

class Obstacles : public fp::Component {
 public:
  /// Magnitude of the force added each frame.
  float pushForce = 1;
  /// The body held and pushed each frame; set by the scene data or by the first qualifying contact.
  fp::Handle<fp::Rigidbody2D> obstacle;

  template <class F>
  static void describe(F& f) {
    f.field("pushForce", &Obstacles::pushForce).field("obstacle", &Obstacles::obstacle);
  }

 private:
  void update() override;
  void onCollisionBegin(const fp::Collision2D& c) override;
  void onCollisionEnd(const fp::Collision2D& c) override;
};

}  // namespace game
