// One headless frame of a 300-object scene, with per-frame components and without any.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace {

/// A little work per frame: turn, bob, and keep a running sum in lateUpdate.
class Spinner : public fp::Component {
 public:
  float phase = 0, sum = 0;
  void update() override {
    phase += engine().time().deltaTime;
    transform().setLocalRotation(phase * 90);
    transform().setLocalPosition({std::sin(phase), std::cos(phase)});
  }
  void lateUpdate() override { sum += transform().position().x; }
};

// 30 roots of 9 children each plus the roots: 300 objects.
void buildScene(fp::Engine& engine, bool withComponents) {
  for (int r = 0; r < 30; ++r) {
    fp::SceneObject* root = engine.createObject("root");
    if (withComponents) root->addComponent<Spinner>();
    for (int c = 0; c < 9; ++c) {
      fp::SceneObject* child = engine.createObject("child", root);
      if (withComponents) child->addComponent<Spinner>();
    }
  }
}

void runFrames(benchmark::State& state, bool withComponents) {
  fp::Engine engine;
  buildScene(engine, withComponents);
  engine.runFrame(1.0f / 60);  // starts everything
  for (auto _ : state) engine.runFrame(1.0f / 60);
  state.counters["objects"] = 300;
}

void BM_FrameWithComponents(benchmark::State& state) { runFrames(state, true); }
void BM_FrameWithoutComponents(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_FrameWithComponents)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithoutComponents)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
