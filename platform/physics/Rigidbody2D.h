#pragma once
// A 2D rigid body. The colliders on its object and on children without a body of their own
// move with it. Dynamic bodies are pushed by forces and contacts, kinematic bodies move only by
// velocity or movePosition, static bodies do not move.
#include <array>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class b2Body;

namespace fp {

class Collider2D;
class PhysicsSystem;

/// How a body moves: pushed by forces and contacts, only by velocity or moves, or not at all.
enum class RigidbodyType { Dynamic, Kinematic, Static };

/// Everything a Rigidbody2D is made with; every member has its default. Scene files set the same
/// fields by name ("bodyType": "Kinematic").
struct Rigidbody2DDef {
  RigidbodyType bodyType = RigidbodyType::Dynamic;
  float gravityScale = 1;        ///< 0 floats, 1 falls with the world's gravity.
  float mass = 1;                ///< Of a dynamic body, whatever its colliders' areas (0 or less: 1).
  float linearDamping = 0;       ///< Slows the velocity down over time.
  float angularDamping = 0.05f;  ///< Slows the turning down over time.
  bool freezeRotation = false;   ///< True: contacts and forces never turn the body.
  bool operator==(const Rigidbody2DDef&) const = default;

  template <class F>
  static void describe(F& f) {
    f.field("bodyType", &Rigidbody2DDef::bodyType)
        .field("gravityScale", &Rigidbody2DDef::gravityScale)
        .field("mass", &Rigidbody2DDef::mass)
        .field("linearDamping", &Rigidbody2DDef::linearDamping)
        .field("angularDamping", &Rigidbody2DDef::angularDamping)
        .field("freezeRotation", &Rigidbody2DDef::freezeRotation);
  }
};

class Rigidbody2D : public Component {
 public:
  using BodyType = RigidbodyType;
  using Def = Rigidbody2DDef;
  /// A body made with `def`'s settings; it joins the world when enabled.
  explicit Rigidbody2D(const Rigidbody2DDef& def = {}) : def_(def) {}
  ~Rigidbody2D() override;

  /// The settings now, as a Def that would make an equal body.
  [[nodiscard]] const Rigidbody2DDef& def() const { return def_; }

  [[nodiscard]] BodyType bodyType() const { return def_.bodyType; }
  /// Changes the type at run time; a body made static stops at once.
  void setBodyType(BodyType t);

  [[nodiscard]] Vec2 position() const;   ///< World position of the body.
  [[nodiscard]] float rotation() const;  ///< World rotation in degrees.
  /// Moves to `p` during the next step as a physics move: contacts happen on the way, a dynamic
  /// body is stopped by solid colliders. Ignored by static bodies.
  void movePosition(Vec2 p);
  /// Turns to `degrees` during the next step (kinematic and dynamic bodies).
  void moveRotation(float degrees);

  [[nodiscard]] Vec2 velocity() const;           ///< Linear velocity, world units per second.
  void setVelocity(Vec2 v);                      ///< Sets the linear velocity.
  [[nodiscard]] float angularVelocity() const;   ///< Degrees per second.
  void setAngularVelocity(float degreesPerSecond);  ///< Sets the angular velocity.
  /// Applies a force (world units) at a world point; a dynamic body also turns.
  void addForceAtPosition(Vec2 force, Vec2 point);
  /// Applies a force at the centre of mass.
  void addForce(Vec2 force);

  [[nodiscard]] float gravityScale() const { return def_.gravityScale; }
  void setGravityScale(float s);  ///< 0 floats, 1 falls with the world's gravity.
  [[nodiscard]] float mass() const { return def_.mass; }
  void setMass(float m);  ///< Mass of a dynamic body, whatever its colliders' areas.
  [[nodiscard]] bool freezeRotation() const { return def_.freezeRotation; }
  void setFreezeRotation(bool f);  ///< True: contacts and forces never turn the body.

  /// True while the body is in the physics world (enabled, on an active object, with a PhysicsSystem).
  [[nodiscard]] bool inWorld() const { return body_ != nullptr; }
  /// The colliders moving with this body (enabled ones only).
  [[nodiscard]] std::vector<Collider2D*> attachedColliders() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // The physics world's side of a body: only the world and the colliders reach it.
  friend class PhysicsSystem;
  friend class Collider2D;
  [[nodiscard]] b2Body* body() const { return body_; }
  /// Applies the mass after the colliders changed.
  void refreshMass();
  /// Teleports the body to its object's placement when code moved the object.
  void syncPlacement();
  /// Before a step: turns a pending move into the velocity that reaches it in `dt`.
  void syncBeforeStep(float dt);
  /// After a step: writes the body's placement to its object, ends a one-step move.
  void syncAfterStep();
  /// Forgets Box2D pointers without touching the world (the world is going away).
  void dropWorld() { body_ = nullptr; }

  void reattachColliders(PhysicsSystem& sys);

  Rigidbody2DDef def_;

  b2Body* body_ = nullptr;
  bool hasMove_ = false;
  bool hasTurn_ = false;
  Vec2 moveTarget_{};
  float turnTarget_ = 0;
  Vec2 savedVelocity_{};   // velocity before a one-step move, restored after it
  float savedAngular_ = 0;
};

template <>
struct EnumNames<RigidbodyType> {
  static constexpr std::array<const char*, 3> names{"Dynamic", "Kinematic", "Static"};
};

}  // namespace fp
