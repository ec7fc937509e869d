#pragma once
// Shared fixtures for the core tests: a component that records its lifecycle into a trace.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace fp::test {

/// Lifecycle calls in the order they happened, as "label.hook".
inline std::vector<std::string>& trace() {
  static std::vector<std::string> t;
  return t;
}

/// Records every hook; optional actions run inside start/update/lateUpdate.
class Recorder : public Component {
 public:
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  std::string label;
  std::function<void(Recorder&)> onStart, onUpdate, onLate;

  void awake() override { trace().push_back(label + ".awake"); }
  void onEnable() override { trace().push_back(label + ".enable"); }
  void start() override {
    trace().push_back(label + ".start");
    if (onStart) onStart(*this);
  }
  void update() override {
    trace().push_back(label + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void lateUpdate() override {
    trace().push_back(label + ".late");
    if (onLate) onLate(*this);
  }
  void onDisable() override { trace().push_back(label + ".disable"); }
  void onDestroy() override { trace().push_back(label + ".destroy"); }

  template <class F>
  static void describe(F& f) {
    f.field("label", &Recorder::label);
  }
};

/// Adds a Recorder with a label; the awake/enable it may get at once are recorded under that label.
inline Recorder* addRecorder(SceneObject* o, const std::string& label, bool enabled = true) {
  auto c = std::make_unique<Recorder>(label);
  c->setEnabled(enabled);  // before it is attached: only the flag
  return static_cast<Recorder*>(o->attach(std::move(c)));
}

/// Fixture base: a fresh engine and an empty trace for every test.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { trace().clear(); }
  Engine engine;
  void frame(float dt = 1.0f / 60.0f) { engine.runFrame(dt); }
  /// The trace so far, then cleared.
  std::vector<std::string> take() { return std::exchange(trace(), {}); }
};

}  // namespace fp::test
