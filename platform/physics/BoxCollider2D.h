#pragma once
// A rectangle collider: `size` in the object's local units, centred on the offset.
#include "platform/physics/Collider2D.h"

namespace fp {

/// Everything a BoxCollider2D is made with; every member has its default.
struct BoxCollider2DDef : Collider2DDef {
  Vec2 size{1, 1};  ///< Width and height in the object's local units.
  bool operator==(const BoxCollider2DDef&) const = default;

  template <class F>
  static void describe(F& f) {
    Collider2DDef::describe(f);
    f.field("size", &BoxCollider2DDef::size);
  }
};

class BoxCollider2D : public Collider2D {
 public:
  using Def = BoxCollider2DDef;
  /// A box made with `def`'s settings; it joins the world when enabled.
  explicit BoxCollider2D(const BoxCollider2DDef& def = {}) : Collider2D(def), size_(def.size) {}

  /// The settings now, as a Def that would make an equal collider.
  [[nodiscard]] BoxCollider2DDef def() const { return {colliderDef(), size_}; }
  [[nodiscard]] Vec2 size() const { return size_; }
  /// Resizes at run time; the fixture is refitted at once.
  void setSize(Vec2 s);

 protected:
  void buildShape(const Affine& toBody, ShapeBuffer& out) const override;

 private:
  Vec2 size_;
};

}  // namespace fp
