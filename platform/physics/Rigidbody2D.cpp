#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/ShapeBuffer.h"

namespace fp {
namespace {

PhysicsSystem* physics() { return Engine::hasCurrent() ? Engine::current().system<PhysicsSystem>() : nullptr; }

b2BodyType toBox2D(Rigidbody2D::BodyType t) {
  switch (t) {
    case Rigidbody2D::BodyType::Dynamic: return b2_dynamicBody;
    case Rigidbody2D::BodyType::Kinematic: return b2_kinematicBody;
    case Rigidbody2D::BodyType::Static: return b2_staticBody;
  }
  return b2_dynamicBody;
}

constexpr float kRadToDeg = 1.0f / kDegToRad;
constexpr float kPlaceTolerance = 1e-5f;

// Every collider of the object and its descendants, active or not, depth first (the order
// getComponentsInChildren gives), into a list that keeps its room.
void collectColliders(const SceneObject& o, std::vector<Collider2D*>& out) {
  o.forEachComponent<Collider2D>([&](Collider2D& c) { out.push_back(&c); });
  for (const auto& child : o.children()) collectColliders(*child, out);
}

// A list of the tree's colliders lent by the physics system for one walk: the walk's rebuilds
// may add or destroy colliders, so it goes over what was there when it began.
class TreeColliders {
 public:
  TreeColliders(PhysicsSystem& sys, const SceneObject& root) : sys_(sys), list_(sys.takeColliderList()) {
    collectColliders(root, list_);
  }
  ~TreeColliders() { sys_.giveColliderList(std::move(list_)); }
  TreeColliders(const TreeColliders&) = delete;
  TreeColliders& operator=(const TreeColliders&) = delete;
  [[nodiscard]] auto begin() const { return list_.begin(); }
  [[nodiscard]] auto end() const { return list_.end(); }

 private:
  PhysicsSystem& sys_;
  std::vector<Collider2D*> list_;
};

// Difference of two angles in degrees, folded into [0, 180].
float angleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::onEnable() {
  PhysicsSystem* sys = physics();
  if (!sys) return;
  sys->addBody(this);
  b2BodyDef bd;  // the world's form of def_
  bd.type = toBox2D(def_.bodyType);
  Vec3 p = transform().position();
  bd.position.Set(p.x, p.y);
  bd.angle = transform().rotation() * kDegToRad;
  bd.gravityScale = def_.gravityScale;
  bd.linearDamping = def_.linearDamping;
  bd.angularDamping = def_.angularDamping;
  bd.fixedRotation = def_.freezeRotation;
  bd.userData.pointer = packId(slotIndex(), slotGeneration());
  body_ = sys->world().CreateBody(&bd);
  reattachColliders(*sys);
  refreshMass();
}

void Rigidbody2D::onDisable() {
  PhysicsSystem* sys = physics();
  if (!sys || !body_) return;
  b2Body* old = body_;
  body_ = nullptr;  // colliders looking for a body now skip this one
  bool dying = object().pendingDestroy();
  for (Collider2D* c : TreeColliders(*sys, object())) {
    if (c->body() != old) continue;
    if (dying) c->removeFromWorld();  // its own onDisable follows; no point moving it
    else c->rebuild();
  }
  sys->world().DestroyBody(old);
  sys->removeBody(this);
  hasMove_ = hasTurn_ = false;
}

void Rigidbody2D::reattachColliders(PhysicsSystem& sys) {
  // Colliders already in the world that should now ride on this body (their own static body or
  // a body further up the tree before).
  for (Collider2D* c : TreeColliders(sys, object()))
    if (c->inWorld() || c->isActiveAndEnabled()) c->rebuild();
}

void Rigidbody2D::setBodyType(BodyType t) {
  if (t == def_.bodyType) return;
  def_.bodyType = t;
  if (!body_) return;
  body_->SetType(toBox2D(t));
  // Have Box2D look for the new pairs at the start of the next step rather than after it, so a
  // contact handed over from the overlap pass to the solver carries on without a gap.
  body_->SetTransform(body_->GetPosition(), body_->GetAngle());
  if (t == BodyType::Static) hasMove_ = hasTurn_ = false;
  refreshMass();
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position().xy();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRadToDeg : transform().rotation(); }

void Rigidbody2D::movePosition(Vec2 p) {
  if (def_.bodyType == BodyType::Static) return;
  moveTarget_ = p;
  hasMove_ = true;
}

void Rigidbody2D::moveRotation(float degrees) {
  if (def_.bodyType == BodyType::Static) return;
  turnTarget_ = degrees;
  hasTurn_ = true;
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return {};
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::addForceAtPosition(Vec2 force, Vec2 point) {
  if (body_) body_->ApplyForce({force.x, force.y}, {point.x, point.y}, true);
}

void Rigidbody2D::addForce(Vec2 force) {
  if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::setGravityScale(float s) {
  def_.gravityScale = s;
  if (body_) body_->SetGravityScale(s);
}

void Rigidbody2D::setMass(float m) {
  def_.mass = m;
  refreshMass();
}

void Rigidbody2D::setFreezeRotation(bool f) {
  def_.freezeRotation = f;
  if (body_) body_->SetFixedRotation(f);
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
  std::vector<Collider2D*> out;
  if (!body_) return out;
  for (Collider2D* c : object().getComponentsInChildren<Collider2D>(true))
    if (c->body() == body_ && c->inWorld()) out.push_back(c);
  return out;
}

void Rigidbody2D::refreshMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float m = def_.mass > 0 ? def_.mass : 1;
  if (md.mass > 0) md.I = md.I * (m / md.mass);  // same shape of inertia, the mass asked for
  md.mass = m;
  body_->SetMassData(&md);
}

void Rigidbody2D::syncPlacement() {
  if (!body_) return;
  const Transform& t = transform();
  Vec3 p = t.position();
  float deg = t.rotation();
  b2Vec2 bp = body_->GetPosition();
  if (std::fabs(p.x - bp.x) > kPlaceTolerance || std::fabs(p.y - bp.y) > kPlaceTolerance ||
      angleGap(deg, body_->GetAngle() * kRadToDeg) > 1e-3f)
    body_->SetTransform({p.x, p.y}, deg * kDegToRad);
}

void Rigidbody2D::syncBeforeStep(float dt) {
  if (!body_ || dt <= 0 || (!hasMove_ && !hasTurn_)) return;
  if (hasMove_) {
    b2Vec2 v = body_->GetLinearVelocity();
    savedVelocity_ = {v.x, v.y};
    b2Vec2 target(moveTarget_.x, moveTarget_.y);
    body_->SetLinearVelocity((1.0f / dt) * (target - body_->GetPosition()));
  }
  if (hasTurn_) {
    savedAngular_ = body_->GetAngularVelocity();
    float gap = std::remainder(turnTarget_ * kDegToRad - body_->GetAngle(), 2 * kPi);
    body_->SetAngularVelocity(gap / dt);
  }
  body_->SetAwake(true);
}

void Rigidbody2D::syncAfterStep() {
  if (!body_) return;
  // A move lasts one step: the body keeps the velocity it had before it.
  if (hasMove_) body_->SetLinearVelocity({savedVelocity_.x, savedVelocity_.y});
  if (hasTurn_) body_->SetAngularVelocity(savedAngular_);
  hasMove_ = hasTurn_ = false;
  if (body_->GetType() == b2_staticBody) return;
  Transform& t = transform();
  b2Vec2 bp = body_->GetPosition();
  Vec3 p = t.position();
  if (p.x != bp.x || p.y != bp.y) t.setPosition({bp.x, bp.y, p.z});
  if (!def_.freezeRotation) {
    float deg = body_->GetAngle() * kRadToDeg;
    if (angleGap(deg, t.rotation()) > 1e-4f) t.setRotation(deg);
  }
}

}  // namespace fp
