#pragma once
// A rectangle collider: `size` in the object's local units, centred on the offset.
#include "platform/physics/Collider2D.h"

namespace fp {

class BoxCollider2D : public Collider2D {
 public:
  [[nodiscard]] Vec2 size() const { return size_; }
  /// Resizes at run time; the fixture is refitted at once.
  void setSize(Vec2 s);

  template <class F>
  static void describe(F& f) {
    Collider2D::describe(f);
    f.field("size", &BoxCollider2D::size_);
  }

 protected:
  void buildShape(const Affine& toBody, ShapeBuffer& out) const override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace fp
