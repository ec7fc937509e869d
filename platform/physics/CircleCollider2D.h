#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger world axis.
#include "platform/physics/Collider2D.h"

namespace fp {

/// Everything a CircleCollider2D is made with; every member has its default.
struct CircleCollider2DDef : Collider2DDef {
  float radius = 0.5f;  ///< In the object's local units.
  bool operator==(const CircleCollider2DDef&) const = default;

  template <class F>
  static void describe(F& f) {
    Collider2DDef::describe(f);
    f.field("radius", &CircleCollider2DDef::radius);
  }
};

class CircleCollider2D : public Collider2D {
 public:
  using Def = CircleCollider2DDef;
  /// A circle made with `def`'s settings; it joins the world when enabled.
  explicit CircleCollider2D(const CircleCollider2DDef& def = {}) : Collider2D(def), radius_(def.radius) {}

  /// The settings now, as a Def that would make an equal collider.
  [[nodiscard]] CircleCollider2DDef def() const { return {colliderDef(), radius_}; }
  [[nodiscard]] float radius() const { return radius_; }
  /// Resizes at run time; the fixture is refitted at once.
  void setRadius(float r);

 protected:
  void buildShape(const Affine& toBody, ShapeBuffer& out) const override;

 private:
  float radius_;
};

}  // namespace fp
