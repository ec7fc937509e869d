#pragma once
// The 2D physics world. Each fixed step: transforms moved by code are pushed to their bodies,
// the world steps, bodies are written back to their objects, then the contacts recorded during
// the step are delivered (trigger enter/exit, collision begin/end) to both objects' components.
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/physics/RaycastHit2D.h"

class b2World;
class b2Body;

namespace fp {

class Collider2D;
class Rigidbody2D;
class ContactTracker;

/// Owns the b2World; add it to the engine before objects with physics components are made.
class PhysicsSystem : public System {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// One step: moved transforms pushed to bodies, the world stepped, placements written back, contacts delivered.
  void fixedStep(Engine& engine, float dt) override;

  /// The Box2D world, read-only in spirit: tests and benchmarks count its contacts.
  /// @warning creating or destroying Box2D bodies here bypasses the components; use them instead.
  [[nodiscard]] b2World& world() { return *world_; }
  [[nodiscard]] Vec2 gravity() const;  ///< The world's gravity.
  void setGravity(Vec2 g);  ///< Sets the world's gravity (default (0, -9.81)).
  /// Number of steps taken so far.
  [[nodiscard]] long steps() const { return steps_; }

  // Queries (see Physics2D).
  [[nodiscard]] std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, int mask) const;
  [[nodiscard]] RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, int mask) const;
  [[nodiscard]] Collider2D* overlapPoint(Vec2 p, int mask) const;
  [[nodiscard]] RaycastHit2D rayIntersection(Vec3 origin, Vec3 direction, float distance, int mask) const;

  /// Lists of colliders lent to a walk over an object's tree and given back. A walk's rebuilds may
  /// deliver contacts that enable or disable another body (a walk inside a walk); each list keeps
  /// its room, so a vehicle driving off again allocates nothing.
  [[nodiscard]] std::vector<Collider2D*> takeColliderList();
  void giveColliderList(std::vector<Collider2D*>&& list);

 private:
  // The components register themselves and ask for contacts to end as they leave the world.
  friend class Rigidbody2D;
  friend class Collider2D;
  void addBody(Rigidbody2D* b);
  void removeBody(Rigidbody2D* b);
  void addCollider(Collider2D* c);
  void removeCollider(Collider2D* c);
  /// Ends the open contacts of `c` now (it leaves the world); exits reach the living sides at once.
  void endContactsOf(Collider2D* c);
  /// Delivers contact events recorded outside a step (fixture removal) unless a delivery is running.
  void deliverPending();
  /// Makes a static body for a collider without a rigid body.
  b2Body* makeStaticBody(Vec2 position, float degrees);

  void syncBeforeStep(float dt);
  void syncStaticBody(Collider2D& c);
  void syncAfterStep();
  void overlapPass();
  void collidersAt(Vec2 p, int mask, std::vector<Collider2D*>& out) const;
  // Every hit of a ray (a point when direction is zero), unsorted.
  void collectHits(Vec2 origin, Vec2 direction, float distance, int mask, std::vector<RaycastHit2D>& hits) const;
  [[nodiscard]] float reachFrom(Vec2 origin) const;

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<Handle<Rigidbody2D>> bodies_;
  std::vector<Handle<Collider2D>> colliders_;
  uint64_t syncedEpoch_ = ~uint64_t(0);
  long steps_ = 0;
  mutable std::vector<Collider2D*> insideScratch_;  // the queries' lists, kept between calls
  mutable std::vector<RaycastHit2D> hitScratch_;
  std::vector<std::vector<Collider2D*>> spareColliderLists_;
};

}  // namespace fp
