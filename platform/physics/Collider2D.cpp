#include "platform/physics/Collider2D.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/ShapeBuffer.h"

namespace fp {
namespace {

PhysicsSystem* physics() { return Engine::hasCurrent() ? Engine::current().system<PhysicsSystem>() : nullptr; }

// The nearest rigid body in the world on this object or a parent.
Rigidbody2D* nearestBody(const SceneObject& o) {
  for (const SceneObject* cur = &o; cur; cur = cur->parent()) {
    if (!cur->getComponent<Rigidbody2D>()) continue;
    for (auto& c : cur->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(c.get()); rb && rb->inWorld()) return rb;
  }
  return nullptr;
}

// World placement of an object without its scale: where its body sits.
Affine placementOf(const Transform& t) {
  Vec3 p = t.position();
  float r = t.rotation() * kDegToRad;
  Affine m;
  m.a = std::cos(r);
  m.b = std::sin(r);
  m.c = -m.b;
  m.d = m.a;
  m.tx = p.x;
  m.ty = p.y;
  return m;
}

// After a shape changed in place: Box2D keeps a proxy's old broad-phase box whenever the new
// shape still fits inside it, so a shrunk collider would go on pairing with everything its old
// size reached (a build-time resize leaves that for good on a body that never moves). Hopping the
// body clear of its old boxes and back makes the tree take tight ones; contacts are untouched.
void refreshBroadPhase(b2Body* body) {
  b2Vec2 p = body->GetPosition();
  float angle = body->GetAngle();
  b2AABB reach;
  reach.lowerBound = reach.upperBound = p;
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    b2AABB now;
    f->GetShape()->ComputeAABB(&now, body->GetTransform(), 0);
    reach.Combine(now);
    reach.Combine(f->GetAABB(0));  // the box the old shape had
  }
  // Past the old box with its margin and the motion the tree may have added to it (should a hop
  // ever fall short, the box simply stays as loose as before).
  float width = reach.upperBound.x - reach.lowerBound.x;
  float hop = (1 + 2 * b2_aabbMultiplier) * (width + b2_maxTranslation) + 2 * b2_aabbExtension + 1;
  body->SetTransform(p + b2Vec2(hop, 0), angle);
  body->SetTransform(p, angle);
}

bool sameScale(Vec3 a, Vec3 b) {
  auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max(1.0f, std::fabs(x)); };
  return near(a.x, b.x) && near(a.y, b.y);
}

}  // namespace

Collider2D::~Collider2D() {
  if (fixture_ || ownBody_) removeFromWorld();
}

void Collider2D::setIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  if (fixture_) {
    detach();  // a sensor flag change starts the contacts over
    rebuild();
  }
}

void Collider2D::setOffset(Vec2 o) {
  offset_ = o;
  shapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return attached_.get(); }

bool Collider2D::overlapPoint(Vec2 p) const { return fixture_ && fixture_->TestPoint({p.x, p.y}); }

void Collider2D::onEnable() {
  PhysicsSystem* sys = physics();
  if (!sys) return;
  sys->addCollider(this);
  rebuild();
}

void Collider2D::onDisable() {
  removeFromWorld();
  if (PhysicsSystem* sys = physics()) sys->removeCollider(this);
}

bool Collider2D::scaleChanged() const { return fixture_ && !sameScale(builtScale_, transform().lossyScale()); }

void Collider2D::rebuild() {
  PhysicsSystem* sys = physics();
  if (!sys) return;
  if (!isActiveAndEnabled()) {  // on its way out (its object is being deactivated, say)
    removeFromWorld();
    return;
  }
  Rigidbody2D* rb = nearestBody(object());
  b2Body* target = rb ? rb->body() : ownBody_;
  // Refit in place when only the shape changed: open contacts carry on.
  bool refit = fixture_ && target && target == body_ && fixture_->IsSensor() == isTrigger_;
  if (!refit && fixture_) detach();
  if (!rb && !ownBody_) {
    Vec3 p = transform().position();
    ownBody_ = sys->makeStaticBody(p.xy(), transform().rotation());
  }
  body_ = rb ? rb->body() : ownBody_;
  attached_ = rb;

  const Transform& bodyPlace = rb ? rb->object().transform() : transform();
  Affine toBody = placementOf(bodyPlace).inverse() * transform().world();
  ShapeBuffer buf;
  buildShape(toBody, buf);
  builtScale_ = transform().lossyScale();
  if (refit && fixture_->GetType() == buf.shape().GetType()) {
    if (buf.isCircle) *static_cast<b2CircleShape*>(fixture_->GetShape()) = buf.circle;
    else *static_cast<b2PolygonShape*>(fixture_->GetShape()) = buf.polygon;
    refreshBroadPhase(body_);
  } else {
    if (fixture_) detach();
    if (!rb && !ownBody_) {
      Vec3 p = transform().position();
      ownBody_ = sys->makeStaticBody(p.xy(), transform().rotation());
      body_ = ownBody_;
    }
    b2FixtureDef def;
    def.shape = &buf.shape();
    def.isSensor = isTrigger_;
    def.density = 1;
    def.friction = 0.4f;
    def.userData.pointer = packId(slotIndex(), slotGeneration());
    fixture_ = body_->CreateFixture(&def);
  }
  if (rb) rb->refreshMass();
  sys->deliverPending();
}

void Collider2D::removeFromWorld() {
  detach();
  if (PhysicsSystem* sys = physics()) sys->deliverPending();
}

void Collider2D::detach() {
  PhysicsSystem* sys = physics();
  if (fixture_) {
    if (sys) sys->endContactsOf(this);
    if (sys) body_->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (Rigidbody2D* rb = attached_.get(); rb && rb->body() == body_) rb->refreshMass();
  }
  if (ownBody_ && sys) sys->world().DestroyBody(ownBody_);
  ownBody_ = nullptr;
  body_ = nullptr;
  attached_.reset();
}

void Collider2D::dropWorld() {
  fixture_ = nullptr;
  ownBody_ = nullptr;
  body_ = nullptr;
  attached_.reset();
}

}  // namespace fp
