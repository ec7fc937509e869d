#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger world axis.
#include "platform/physics/Collider2D.h"

namespace fp {

class CircleCollider2D : public Collider2D {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  /// Resizes at run time; the fixture is refitted at once.
  void setRadius(float r);

  template <class F>
  static void describe(F& f) {
    Collider2D::describe(f);
    f.field("radius", &CircleCollider2D::radius_);
  }

 protected:
  void buildShape(const Affine& toBody, ShapeBuffer& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace fp
