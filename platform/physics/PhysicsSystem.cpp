/*
 * Runs the Box2D world in fixed steps and answers point and ray queries against it. A step pushes
 * changed transforms and pending moves into the bodies, lets Box2D solve, writes placements back,
 * adds the kinematic pairs Box2D skips, and only then delivers contacts, so handlers run with the
 * world unlocked and the objects in place. Bodies and colliders are held by handle, so entries
 * whose object has died read as null and are skipped. The 2D queries share scratch lists, so one
 * must finish before the next begins.
 */
#include "platform/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody2D.h"

namespace fp {
namespace {

// Solver passes per step for velocities and for pushing overlapping shapes apart; higher counts
// give stiffer stacks at more cost per step.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// The range test comes first because shifting by a negative count, or by 32 and more, is
// undefined. With the default mask ~(1 << 2), layer 2 gives 0 and is refused while layer 3 passes.
bool inMask(const Collider2D& c, int mask) {
  int layer = c.object().layer();
  return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
}

float depthOf(const Collider2D* c) { return c->object().transform().position().z; }

// Nearest first; at the same distance the collider nearest the camera (lowest z) first.
bool nearerHit(const RaycastHit2D& a, const RaycastHit2D& b) {
  // Distances are compared exactly: a tolerance would make "equal" non-transitive, which the sort
  // cannot work with.
  if (a.distance != b.distance) return a.distance < b.distance;
  return depthOf(a.collider) < depthOf(b.collider);
}
void sortHits(std::vector<RaycastHit2D>& hits) { std::stable_sort(hits.begin(), hits.end(), nearerHit); }

// Hands fn each fixture whose bounding box meets the queried one. These are candidates only: the
// boxes are larger than the shapes, so fn must do the exact test itself. Returning true keeps the
// query going.
template <class Fn>
class AabbQuery : public b2QueryCallback {
 public:
  explicit AabbQuery(Fn fn) : fn_(std::move(fn)) {}
  bool ReportFixture(b2Fixture* f) override {
    fn_(f);
    return true;
  }

 private:
  Fn fn_;
};

// Hands every fixture the ray meets to fn, in the order Box2D reports them.
template <class Fn>
class RayCollector : public b2RayCastCallback {
 public:
  explicit RayCollector(Fn fn) : fn_(std::move(fn)) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    fn_(f, p, n, fraction);
    return 1;  // keep going: every hit is collected, then sorted
  }

 private:
  Fn fn_;
};

}  // namespace

PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), contacts_(std::make_unique<ContactTracker>()) {
  // The world keeps a raw pointer to the tracker, which is why the destructor clears it: contacts_
  // is declared after world_ and so is destroyed before it.
  world_->SetContactListener(contacts_.get());
  // Sleeping bodies would miss triggers that are teleported onto them; levels are small.
  world_->SetAllowSleeping(false);
}

PhysicsSystem::~PhysicsSystem() {
  world_->SetContactListener(nullptr);
  // Components may outlive the system. Dropping their Box2D pointers now means a body disabled
  // later finds nothing to destroy in a world that is gone.
  for (auto& h : colliders_)
    if (Collider2D* c = h.get()) c->dropWorld();
  for (auto& h : bodies_)
    if (Rigidbody2D* b = h.get()) b->dropWorld();
}

Vec2 PhysicsSystem::gravity() const {
  b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsSystem::setGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

void PhysicsSystem::addBody(Rigidbody2D* b) { bodies_.emplace_back(b); }
// Entries whose object has died are swept out along the way, so the list does not gather dead
// handles.
void PhysicsSystem::removeBody(Rigidbody2D* b) {
  std::erase_if(bodies_, [b](const Handle<Rigidbody2D>& h) { return !h || h.get() == b; });
}
void PhysicsSystem::addCollider(Collider2D* c) { colliders_.emplace_back(c); }
void PhysicsSystem::removeCollider(Collider2D* c) {
  std::erase_if(colliders_, [c](const Handle<Collider2D>& h) { return !h || h.get() == c; });
}

void PhysicsSystem::endContactsOf(Collider2D* c) { contacts_->colliderLeaving(c); }
void PhysicsSystem::deliverPending() { contacts_->deliver(); }

std::vector<Collider2D*> PhysicsSystem::takeColliderList() {
  if (spareColliderLists_.empty()) return {};
  std::vector<Collider2D*> list = std::move(spareColliderLists_.back());
  spareColliderLists_.pop_back();
  return list;
}

// clear() empties the list but keeps its capacity, which is the point of storing it for the next
// takeColliderList.
void PhysicsSystem::giveColliderList(std::vector<Collider2D*>&& list) {
  list.clear();
  spareColliderLists_.push_back(std::move(list));
}

b2Body* PhysicsSystem::makeStaticBody(Vec2 position, float degrees) {
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(position.x, position.y);
  def.angle = degrees * kDegToRad;
  return world_->CreateBody(&def);
}

// Box2D locks the world while stepping, so contacts are only recorded then. The overlap pass needs
// the final placements, and process() needs its result. steps_ goes up before delivery, so a
// handler reading steps() sees this step counted.
void PhysicsSystem::fixedStep(Engine&, float dt) {
  syncBeforeStep(dt);
  contacts_->setInStep(true);
  world_->Step(dt, kVelocityIterations, kPositionIterations);
  contacts_->setInStep(false);
  syncAfterStep();
  overlapPass();
  contacts_->process();
  ++steps_;
  contacts_->deliver();
}

void PhysicsSystem::syncBeforeStep(float dt) {
  // Only when some transform changed since our own write-back: then bodies follow their objects
  // and colliders follow a new world scale.
  if (Transform::changeEpoch() != syncedEpoch_) {
    // Indexed loops, here and below, because a rebuild can deliver contacts whose handlers enable
    // other components, and a grown list would invalidate iterators.
    for (size_t i = 0; i < bodies_.size(); ++i)
      if (Rigidbody2D* b = bodies_[i].get()) b->syncPlacement();
    for (size_t i = 0; i < colliders_.size(); ++i) {
      Collider2D* c = colliders_[i].get();
      if (!c || !c->inWorld()) continue;
      // The rebuild comes before the static sync, which then reads the collider's body afresh.
      if (c->scaleChanged()) c->rebuild();
      if (!c->attachedRigidbody()) syncStaticBody(*c);
    }
  }
  // Outside the epoch test, because movePosition and moveRotation only set a pending target and
  // change no transform.
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody2D* b = bodies_[i].get()) b->syncBeforeStep(dt);
}

// Expects a collider in the world that rides on no rigid body. The body is touched only on a real
// difference; the angle gets a small tolerance because it is converted from degrees.
void PhysicsSystem::syncStaticBody(Collider2D& c) {
  b2Body* body = c.body();
  Vec3 p = c.transform().position();
  float a = c.transform().rotation() * kDegToRad;
  b2Vec2 bp = body->GetPosition();
  if (bp.x != p.x || bp.y != p.y || std::fabs(body->GetAngle() - a) > 1e-6f) body->SetTransform({p.x, p.y}, a);
}

void PhysicsSystem::syncAfterStep() {
  for (size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody2D* b = bodies_[i].get()) b->syncAfterStep();
  // Read after the write-back, so our own changes do not trigger a full sync next step, while
  // changes made later by contact handlers do.
  syncedEpoch_ = Transform::changeEpoch();
}

void PhysicsSystem::overlapPass() {
  // Box2D makes no contact unless one body is dynamic. Kinematic bodies (walkers moved by
  // tweens, vehicles) still need their contacts with static and kinematic colliders: test those
  // pairs here, after the step, and hand them to the same bookkeeping.
  std::vector<ContactTracker::Overlap>& found = contacts_->freshOverlapList();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody2D* rb = bodies_[i].get();
    b2Body* body = rb ? rb->body() : nullptr;
    if (!body || body->GetType() != b2_kinematicBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      AabbQuery query([&](b2Fixture* g) {
        b2Body* other = g->GetBody();
        // Pairs with a dynamic body already get their contacts from Box2D; adding them here would
        // report them twice.
        if (other == body || other->GetType() == b2_dynamicBody) return;
        // A pair of kinematic bodies is found from both sides: keep it once.
        if (other->GetType() == b2_kinematicBody && other < body) return;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform())) return;
        bool swapped = false;
        // The key puts the two fixtures in a fixed order, and swapped tells whether f and g
        // changed places, so the stored fixtures match the key whichever side found the pair.
        ContactTracker::Key key = ContactTracker::keyOf(f, g, swapped);
        found.push_back({key, swapped ? g : f, swapped ? f : g});
      });
      world_->QueryAABB(&query, f->GetAABB(0));
    }
  }
  contacts_->setOverlaps(found);
}

// ---- queries --------------------------------------------------------------------------------

void PhysicsSystem::collidersAt(Vec2 p, int mask, std::vector<Collider2D*>& out) const {
  out.clear();
  b2AABB box;
  // A tiny box around the point gathers candidates; TestPoint then decides exactly.
  box.lowerBound.Set(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound.Set(p.x + 1e-4f, p.y + 1e-4f);
  AabbQuery query([&](b2Fixture* f) {
    if (!f->TestPoint({p.x, p.y})) return;
    Collider2D* c = ContactTracker::colliderOf(f);
    // A fixture counts only while its collider still names it as its own.
    if (c && c->fixture() == f && inMask(*c, mask)) out.push_back(c);
  });
  world_->QueryAABB(&query, box);
}

// For a origin at (0, 0) and a box from (2, 3) to (3, 4), dx is 3 and dy is 4, so the reach is 5 +
// 1 = 6. An empty world gives 1, never a zero length.
float PhysicsSystem::reachFrom(Vec2 origin) const {
  // The farthest any fixture can be from the origin: an "unlimited" ray ends past all of them.
  float reach = 1;
  for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      const b2AABB& box = f->GetAABB(0);
      float dx = std::max(std::fabs(box.lowerBound.x - origin.x), std::fabs(box.upperBound.x - origin.x));
      float dy = std::max(std::fabs(box.lowerBound.y - origin.y), std::fabs(box.upperBound.y - origin.y));
      reach = std::max(reach, std::sqrt(dx * dx + dy * dy) + 1);
    }
  return reach;
}

void PhysicsSystem::collectHits(Vec2 origin, Vec2 direction, float distance, int mask,
                                std::vector<RaycastHit2D>& hits) const {
  hits.clear();
  // Written as a negation so that NaN is refused along with negative distances.
  if (!(distance >= 0)) return;
  bool point = direction.sqrLength() < 1e-12f;
  Vec2 dir = point ? Vec2{} : direction.normalized();
  std::vector<Collider2D*>& inside = insideScratch_;
  collidersAt(origin, mask, inside);
  // Colliders around the origin are added by hand, since Box2D's ray does not report a shape it
  // starts inside. The normal faces back along the ray, and is zero for a point query.
  for (Collider2D* c : inside) hits.push_back({c, origin, -dir, 0});
  if (point) return;
  // An infinite distance would give Box2D an endpoint it cannot compute with. A zero length stops
  // here too, as Box2D needs a ray with some length.
  float length = std::min(distance, reachFrom(origin));
  if (length <= 0) return;
  RayCollector ray([&](b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) {
    Collider2D* c = ContactTracker::colliderOf(f);
    if (!c || c->fixture() != f || !inMask(*c, mask)) return;
    // Already listed at distance 0; this keeps it to one hit per collider.
    if (std::find(inside.begin(), inside.end(), c) != inside.end()) return;
    // The fraction is of the shortened ray: 0.5 of a length of 6 is a distance of 3.
    hits.push_back({c, {p.x, p.y}, {n.x, n.y}, fraction * length});
  });
  b2Vec2 p1(origin.x, origin.y);
  b2Vec2 p2 = p1 + length * b2Vec2(dir.x, dir.y);
  world_->RayCast(&ray, p1, p2);
}

std::vector<RaycastHit2D> PhysicsSystem::raycastAll(Vec2 origin, Vec2 direction, float distance, int mask) const {
  std::vector<RaycastHit2D> hits;
  collectHits(origin, direction, distance, mask, hits);
  sortHits(hits);
  return hits;
}

RaycastHit2D PhysicsSystem::raycast(Vec2 origin, Vec2 direction, float distance, int mask) const {
  // The hit raycastAll would list first, found without sorting into a new list: a finger's
  // every move asks.
  std::vector<RaycastHit2D>& hits = hitScratch_;
  collectHits(origin, direction, distance, mask, hits);
  const auto first = std::min_element(hits.begin(), hits.end(), nearerHit);
  return first == hits.end() ? RaycastHit2D{} : *first;
}

// Every hit of a point query has distance 0, so the depth tie-break alone picks the collider.
Collider2D* PhysicsSystem::overlapPoint(Vec2 p, int mask) const {
  return raycast(p, {}, 0, mask).collider;
}

RaycastHit2D PhysicsSystem::rayIntersection(Vec3 origin, Vec3 direction, float distance, int mask) const {
  float len = direction.length();
  if (len < 1e-6f) return raycast(origin.xy(), {}, 0, mask);
  // A ray this flat runs along the planes instead of crossing them, and dividing by its z would
  // blow up, so it is cast in 2D.
  if (std::fabs(direction.z) < 1e-6f * len) return raycast(origin.xy(), direction.xy(), distance, mask);
  // Each collider lies flat in the plane of its object's z: cross that plane, test the point.
  RaycastHit2D best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& h : colliders_) {
    Collider2D* c = h.get();
    if (!c || !c->inWorld() || !inMask(*c, mask)) continue;
    // t counts lengths of direction, which need not be normalized. From z = -10 with direction (0,
    // 0, 2), a collider at z = 0 gives t = 5 and along = 10. A negative t lies behind the origin.
    float t = (depthOf(c) - origin.z) / direction.z;
    float along = t * len;
    if (t < 0 || along > distance || along >= bestDistance) continue;
    Vec3 p = origin + direction * t;
    if (!c->overlapPoint(p.xy())) continue;
    bestDistance = along;
    best = {c, p.xy(), {}, along};
  }
  return best;
}

}  // namespace fp
