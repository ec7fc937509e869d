#pragma once
// A vehicle of a road's pool: it drives by rigid-body tweens the road starts, and goes back to the
// pool at once when it runs into an obstacle or a closed barrier. Walkers react to it themselves.
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

namespace game {

class Road;

class Vehical : public fp::Component {
 public:
  /// The vehicle's own rigid body, fetched every time it is enabled.
  fp::Handle<fp::Rigidbody2D> rb;
  /// The road that owns the vehicle; set when the road creates it.
  fp::Handle<Road> _road;

  template <class F>
  static void describe(F&) {}

 private:
  void onEnable() override;
  void onTriggerEnter(fp::Collider2D& other) override;
};

}  // namespace game
