#pragma once
// A small world for physics tests: an engine with a PhysicsSystem and helpers that make bodies
// and colliders, plus a component that writes every contact it receives to a shared log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace fptest {

inline std::vector<std::string>& contactLog() {
  static std::vector<std::string> log;
  return log;
}

/// Logs "<receiver> enter|exit|begin|end <other>"; checks that Collision2D is seen from the receiver.
class ContactRecorder : public fp::Component {
 public:
  std::vector<std::string> seen;
  std::function<void(fp::Collider2D&)> onEnter;
  void onTriggerEnter(fp::Collider2D& other) override {
    add("enter", other.object().name());
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(fp::Collider2D& other) override { add("exit", other.object().name()); }
  void onCollisionBegin(const fp::Collision2D& c) override { add("begin", check(c)); }
  void onCollisionEnd(const fp::Collision2D& c) override { add("end", check(c)); }

 private:
  std::string check(const fp::Collision2D& c) {
    EXPECT_EQ(c.object(), &c.collider->object());
    EXPECT_NE(c.collider, c.otherCollider);
    return c.object()->name();
  }
  void add(const std::string& what, const std::string& other) {
    seen.push_back(what + " " + other);
    contactLog().push_back(object().name() + " " + what + " " + other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    physics = engine.addSystem(std::make_unique<fp::PhysicsSystem>());
    contactLog().clear();
  }

  fp::SceneObject* object(const std::string& name, fp::Vec2 at, fp::SceneObject* parent = nullptr) {
    fp::SceneObject* o = engine.createObject(name, parent);
    o->transform().setPosition(fp::Vec3(at));
    return o;
  }
  fp::Rigidbody2D* body(fp::SceneObject* o, fp::Rigidbody2D::BodyType type, float gravityScale = 0) {
    // Fields are set before the component wakes, as the scene loader does.
    auto rb = std::make_unique<fp::Rigidbody2D>();
    fp::Rigidbody2D* raw = rb.get();
    raw->setGravityScale(gravityScale);
    raw->setBodyType(type);
    o->attach(std::move(rb));
    return raw;
  }
  fp::BoxCollider2D* box(fp::SceneObject* o, fp::Vec2 size, bool trigger = false) {
    auto c = std::make_unique<fp::BoxCollider2D>();
    c->setSize(size);
    c->setIsTrigger(trigger);
    auto* raw = c.get();
    o->attach(std::move(c));
    return raw;
  }
  fp::CircleCollider2D* circle(fp::SceneObject* o, float radius, bool trigger = false) {
    auto c = std::make_unique<fp::CircleCollider2D>();
    c->setRadius(radius);
    c->setIsTrigger(trigger);
    auto* raw = c.get();
    o->attach(std::move(c));
    return raw;
  }
  ContactRecorder* recorder(fp::SceneObject* o) { return o->addComponent<ContactRecorder>(); }

  fp::Engine engine;
  fp::PhysicsSystem* physics = nullptr;
};

}  // namespace fptest
