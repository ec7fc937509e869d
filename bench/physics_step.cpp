// One physics step of a level-sized world (40 bodies, 150 colliders, 10 bodies moved by
// movePosition each step) through the engine layer, against Box2D stepping the same world itself.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr int kBodies = 40;
constexpr int kMovers = 10;
constexpr int kColliders = 150;
constexpr float kDt = 1.0f / 60;
constexpr long kCheckSteps = 600;  // the contact counters come from a fresh world run this long

// The level: movers walk in circles; obstacles (some with a second collider) float about;
// static houses, walls and diamonds fill the rest of a 12 x 20 field.
struct Layout {
  static fp::Vec2 bodyAt(int i) { return {float(i % 8) * 1.5f - 5.25f, float(i / 8) * 3.0f - 6}; }
  static fp::Vec2 staticAt(int i) { return {float(i % 10) * 1.2f - 5.4f, float(i / 10) * 1.4f - 9.5f}; }
  static bool secondCollider(int i) { return i >= kMovers && (i - kMovers) % 3 < 2; }
  static bool trigger(int i) { return i % 2 == 0; }
  static fp::Vec2 target(int i, long step) {
    float a = float(step) * 0.05f + float(i);
    return bodyAt(i) + fp::Vec2{std::cos(a), std::sin(a)} * 0.5f;
  }
};

// The level built through the engine layer, the way game code adds components at run time.
class EngineWorld {
 public:
  EngineWorld() {
    physics_ = engine_.addSystem(std::make_unique<fp::PhysicsSystem>());
    int colliders = 0;
    for (int i = 0; i < kBodies; ++i) {
      auto* o = engine_.createObject("body");
      o->transform().setPosition(fp::Vec3(Layout::bodyAt(i)));
      auto* rb = o->addComponent<fp::Rigidbody2D>();
      rb->setGravityScale(0);
      o->addComponent<fp::CircleCollider2D>()->setRadius(0.3f);
      ++colliders;
      if (Layout::secondCollider(i)) {
        auto* b = o->addComponent<fp::BoxCollider2D>();
        b->setSize({0.4f, 0.4f});
        b->setOffset({0, 0.4f});
        b->setIsTrigger(true);
        ++colliders;
      }
      if (i < kMovers) movers_.push_back(rb);
    }
    for (int i = 0; colliders < kColliders; ++i, ++colliders) {
      auto* o = engine_.createObject("static");
      o->transform().setPosition(fp::Vec3(Layout::staticAt(i)));
      auto* b = o->addComponent<fp::BoxCollider2D>();
      b->setSize({0.5f, 0.5f});
      b->setIsTrigger(Layout::trigger(i));
    }
  }
  void step(long n) {
    for (int i = 0; i < kMovers; ++i) movers_[size_t(i)]->movePosition(Layout::target(i, n));
    engine_.runFrame(kDt);
  }
  [[nodiscard]] b2World& world() { return physics_->world(); }
  [[nodiscard]] long physicsSteps() const { return physics_->steps(); }

 private:
  fp::Engine engine_;
  fp::PhysicsSystem* physics_ = nullptr;
  std::vector<fp::Rigidbody2D*> movers_;
};

// A box as BoxCollider2D builds it: its four corners handed to the hull, so the vertices (and the
// contact features made from them) come in the same order.
b2PolygonShape boxShape(fp::Vec2 size, fp::Vec2 offset) {
  fp::Vec2 h = size * 0.5f;
  b2Vec2 pts[4] = {{offset.x - h.x, offset.y - h.y}, {offset.x + h.x, offset.y - h.y},
                   {offset.x + h.x, offset.y + h.y}, {offset.x - h.x, offset.y + h.y}};
  b2PolygonShape box;
  box.Set(pts, 4);
  return box;
}

// The same world built on Box2D by hand, fixture for fixture as the layer builds it: shapes,
// sensor flags, density 1 and friction 0.4 everywhere, mass 1 with the inertia scaled to it,
// Rigidbody2D's damping, no sleeping, 8/3 iterations, one step per frame, and movePosition's
// one-step velocity (the velocity before it, zero here, comes back after the step).
class DirectWorld {
 public:
  DirectWorld() : world_(b2Vec2(0, -9.81f)) {
    world_.SetAllowSleeping(false);
    world_.SetContactListener(&listener_);
    int colliders = 0;
    for (int i = 0; i < kBodies; ++i) {
      b2BodyDef def;
      def.type = b2_dynamicBody;
      fp::Vec2 p = Layout::bodyAt(i);
      def.position.Set(p.x, p.y);
      def.gravityScale = 0;
      def.angularDamping = 0.05f;  // Rigidbody2D's default
      b2Body* b = world_.CreateBody(&def);
      b2CircleShape circle;
      circle.m_radius = 0.3f;
      b2FixtureDef fd;
      fd.shape = &circle;
      fd.density = 1;
      fd.friction = 0.4f;  // the engine's collider defaults
      b->CreateFixture(&fd);
      ++colliders;
      if (Layout::secondCollider(i)) {
        b2PolygonShape box = boxShape({0.4f, 0.4f}, {0, 0.4f});
        b2FixtureDef bd;
        bd.shape = &box;
        bd.density = 1;
        bd.friction = 0.4f;
        bd.isSensor = true;
        b->CreateFixture(&bd);
        ++colliders;
      }
      b2MassData md;  // every body weighs 1, as Rigidbody2D's default mass makes it
      b->GetMassData(&md);
      md.I *= 1 / md.mass;
      md.mass = 1;
      b->SetMassData(&md);
      if (i < kMovers) movers_.push_back(b);
    }
    for (int i = 0; colliders < kColliders; ++i, ++colliders) {
      b2BodyDef def;
      fp::Vec2 p = Layout::staticAt(i);
      def.position.Set(p.x, p.y);
      b2Body* b = world_.CreateBody(&def);
      b2PolygonShape box = boxShape({0.5f, 0.5f}, {});
      b2FixtureDef fd;
      fd.shape = &box;
      fd.isSensor = Layout::trigger(i);
      fd.density = 1;
      fd.friction = 0.4f;
      b->CreateFixture(&fd);
    }
  }
  void step(long n) {
    for (int i = 0; i < kMovers; ++i) {
      fp::Vec2 t = Layout::target(i, n);
      b2Body* b = movers_[size_t(i)];
      b->SetLinearVelocity((1 / kDt) * (b2Vec2(t.x, t.y) - b->GetPosition()));
    }
    world_.Step(kDt, 8, 3);
    for (b2Body* b : movers_) b->SetLinearVelocity({0, 0});
  }
  [[nodiscard]] b2World& world() { return world_; }

 private:
  b2World world_;
  b2ContactListener listener_;  // the default listener: the engine's records are the difference
  std::vector<b2Body*> movers_;
};

// Pairs the broad phase keeps (their boxes overlap) and pairs actually touching, after a fixed run
// of a fresh world: the two worlds are the same world only when both counts agree.
template <class World>
void countContacts(benchmark::State& state) {
  World w;
  for (long n = 0; n < kCheckSteps; ++n) w.step(n);
  int touching = 0;
  for (b2Contact* c = w.world().GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
  state.counters["contacts"] = w.world().GetContactCount();
  state.counters["touching"] = touching;
  state.counters["colliders"] = kColliders;
}

void BM_StepThroughEngine(benchmark::State& state) {
  double stepsPerFrame = 0;
  {
    EngineWorld w;
    long n = 0;
    for (auto _ : state) w.step(n++);
    stepsPerFrame = double(w.physicsSteps()) / double(n);
  }
  state.counters["stepsPerFrame"] = stepsPerFrame;
  countContacts<EngineWorld>(state);
}
BENCHMARK(BM_StepThroughEngine);

void BM_StepBox2DDirectly(benchmark::State& state) {
  {
    DirectWorld w;
    long n = 0;
    for (auto _ : state) w.step(n++);
  }
  countContacts<DirectWorld>(state);
}
BENCHMARK(BM_StepBox2DDirectly);

}  // namespace
