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
constexpr float kDt = 1.0f / 60;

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

void BM_StepThroughEngine(benchmark::State& state) {
  fp::Engine engine;
  auto* physics = engine.addSystem(std::make_unique<fp::PhysicsSystem>());
  std::vector<fp::Rigidbody2D*> movers;
  int colliders = 0;
  for (int i = 0; i < kBodies; ++i) {
    auto* o = engine.createObject("body");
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
    if (i < kMovers) movers.push_back(rb);
  }
  for (int i = 0; colliders < 150; ++i, ++colliders) {
    auto* o = engine.createObject("static");
    o->transform().setPosition(fp::Vec3(Layout::staticAt(i)));
    auto* b = o->addComponent<fp::BoxCollider2D>();
    b->setSize({0.5f, 0.5f});
    b->setIsTrigger(Layout::trigger(i));
  }
  long step = 0;
  for (auto _ : state) {
    for (int i = 0; i < kMovers; ++i) movers[size_t(i)]->movePosition(Layout::target(i, step));
    engine.runFrame(kDt);
    ++step;
  }
  state.counters["colliders"] = colliders;
  state.counters["stepsPerFrame"] = double(physics->steps()) / double(step);
}
BENCHMARK(BM_StepThroughEngine);

void BM_StepBox2DDirectly(benchmark::State& state) {
  b2World world(b2Vec2(0, -9.81f));
  world.SetAllowSleeping(false);
  b2ContactListener listener;  // the default listener: the engine's records are the difference
  world.SetContactListener(&listener);
  std::vector<b2Body*> movers;
  int colliders = 0;
  for (int i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    fp::Vec2 p = Layout::bodyAt(i);
    def.position.Set(p.x, p.y);
    def.gravityScale = 0;
    def.angularDamping = 0.05f;  // Rigidbody2D's default
    b2Body* b = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.3f;
    b2FixtureDef fd;
    fd.shape = &circle;
    fd.density = 1;
    fd.friction = 0.4f;  // the engine's collider defaults
    b->CreateFixture(&fd);
    ++colliders;
    if (Layout::secondCollider(i)) {
      b2PolygonShape box;
      box.SetAsBox(0.2f, 0.2f, {0, 0.4f}, 0);
      b2FixtureDef bd;
      bd.shape = &box;
      bd.density = 1;
      bd.isSensor = true;
      b->CreateFixture(&bd);
      ++colliders;
    }
    b2MassData md;  // every body weighs 1, as Rigidbody2D's default mass makes it
    b->GetMassData(&md);
    md.I *= 1 / md.mass;
    md.mass = 1;
    b->SetMassData(&md);
    if (i < kMovers) movers.push_back(b);
  }
  for (int i = 0; colliders < 150; ++i, ++colliders) {
    b2BodyDef def;
    fp::Vec2 p = Layout::staticAt(i);
    def.position.Set(p.x, p.y);
    b2Body* b = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.25f, 0.25f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.isSensor = Layout::trigger(i);
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
  }
  long step = 0;
  for (auto _ : state) {
    for (int i = 0; i < kMovers; ++i) {
      fp::Vec2 t = Layout::target(i, step);
      b2Body* b = movers[size_t(i)];
      b->SetLinearVelocity((1 / kDt) * (b2Vec2(t.x, t.y) - b->GetPosition()));
    }
    world.Step(kDt, 8, 3);
    for (b2Body* b : movers) b->SetLinearVelocity({0, 0});
    ++step;
  }
  state.counters["colliders"] = colliders;
}
BENCHMARK(BM_StepBox2DDirectly);

}  // namespace
