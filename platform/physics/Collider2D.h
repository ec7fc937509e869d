#pragma once
// Base of the 2D colliders. A collider joins the body of the nearest enabled Rigidbody2D on its
// object or a parent; without one it is a static collider with a body of its own. Its shape is
// in the object's local units and follows the object's world scale.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class b2Body;
class b2Fixture;

namespace fp {

class Rigidbody2D;
class PhysicsSystem;
struct ShapeBuffer;

/// What every collider is made with; the shapes' Defs add their size.
struct Collider2DDef {
  bool isTrigger = false;  ///< Reports enter/exit and never pushes.
  Vec2 offset{};           ///< The shape's centre within the object (local units).
  bool operator==(const Collider2DDef&) const = default;

  template <class F>
  static void describe(F& f) {
    f.field("isTrigger", &Collider2DDef::isTrigger).field("offset", &Collider2DDef::offset);
  }
};

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  /// A trigger reports enter/exit and never pushes; changing it ends the open contacts.
  void setIsTrigger(bool t);
  [[nodiscard]] Vec2 offset() const { return offset_; }
  /// Moves the shape within the object (local units).
  void setOffset(Vec2 o);

  /// The Rigidbody2D this collider moves with, or null for a static collider.
  [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
  /// True while the collider is in the physics world.
  [[nodiscard]] bool inWorld() const { return fixture_ != nullptr; }
  /// True when the world point lies inside the shape.
  [[nodiscard]] bool overlapPoint(Vec2 p) const;

 protected:
  explicit Collider2D(const Collider2DDef& def) : isTrigger_(def.isTrigger), offset_(def.offset) {}
  /// The settings common to every collider, for a shape's def().
  [[nodiscard]] Collider2DDef colliderDef() const { return {isTrigger_, offset_}; }

  /// Fills `out` with the shape in the body's frame; `toBody` maps the object's local units there.
  virtual void buildShape(const Affine& toBody, ShapeBuffer& out) const = 0;
  /// Call after a size change: refits the fixture if the collider is in the world.
  void shapeChanged() {
    if (fixture_) rebuild();
  }

  void onEnable() override;
  void onDisable() override;

 private:
  // The physics world's side of a collider: only the world and the bodies reach it.
  friend class PhysicsSystem;
  friend class Rigidbody2D;
  /// Rebuilds the fixture on the right body (after a body, scale or shape change).
  void rebuild();
  /// Takes the fixture out of the world, ending its contacts.
  void removeFromWorld();
  [[nodiscard]] b2Fixture* fixture() const { return fixture_; }
  [[nodiscard]] b2Body* body() const { return body_; }
  /// True when the object's world scale differs from the one the fixture was built for.
  [[nodiscard]] bool scaleChanged() const;
  /// Forgets Box2D pointers without touching the world (the world is going away).
  void dropWorld();

  void detach();  // removeFromWorld without delivering the exits

  bool isTrigger_;
  Vec2 offset_;
  Handle<Rigidbody2D> attached_;
  b2Body* body_ = nullptr;        // the attached body, or ownBody_
  b2Body* ownBody_ = nullptr;     // static body of a collider without a rigid body
  b2Fixture* fixture_ = nullptr;
  Vec3 builtScale_{1, 1, 1};
};

}  // namespace fp
