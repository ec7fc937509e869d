// Running tweens (positions, local y, scales and floats, mixed eases, some yoyo) updated one
// frame at a time: 2,000 (the figure to keep under 10 ns a tween), and 200 and 20,000 to show how
// it scales. Counters: ns per tween per frame, and heap allocations per frame after
// warm-up, counted by the replaced operator new of CountingNew.h (it must stay at 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/Tweens.h"
#include "CountingNew.h"

namespace {

constexpr int kTweens = 2000;

void BM_TweenUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  fp::Engine engine;
  auto* system = engine.addSystem(std::make_unique<fp::TweenSystem>());
  system->reserve(count);
  std::vector<fp::SceneObject*> objects;
  for (int i = 0; i < count / 4; ++i) objects.push_back(engine.createObject("o"));
  std::vector<float> values(count, 0.0f);
  const fp::Ease eases[] = {fp::Ease::OutQuad, fp::Ease::Linear, fp::Ease::InOutSine, fp::Ease::OutBack};
  for (int i = 0; i < count; ++i) {
    fp::SceneObject& o = *objects[i / 4];
    fp::Tween* t = nullptr;
    switch (i % 4) {
      case 0: t = &fp::Tweens::move(o, {3, 4}, 1000); break;
      case 1: t = &fp::Tweens::moveLocalY(o, 2, 1000); break;
      case 2: t = &fp::Tweens::scale(o, {2, 2, 1}, 1000); break;
      default: {
        float* v = &values[i];
        t = &fp::Tweens::to(fp::Handle<fp::SceneObject>(&o), [v] { return *v; }, [v](float x) { *v = x; }, 1, 1000);
      }
    }
    t->setEase(eases[i % 4]).setLoops(-1, i % 8 < 4 ? fp::LoopType::Restart : fp::LoopType::Yoyo);
  }
  system->step(engine.time().frameCount + 1, 0.016f, 0.016f);  // warm-up: tweens admitted and started
  long frame = engine.time().frameCount + 2;
  long before = fp::bench::allocations();
  long frames = 0;
  for (auto _ : state) {
    system->step(frame++, 0.016f, 0.016f);
    ++frames;
  }
  long allocations = fp::bench::allocations() - before;
  if (system->activeCount() != size_t(count)) state.SkipWithError("tweens stopped");
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
}
BENCHMARK(BM_TweenUpdate)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The same through the engine's frame, so the system's hook and the clocks are in the figure.
void BM_TweenFrame(benchmark::State& state) {
  fp::Engine engine;
  auto* system = engine.addSystem(std::make_unique<fp::TweenSystem>());
  system->reserve(kTweens);
  std::vector<fp::SceneObject*> objects;
  for (int i = 0; i < kTweens; ++i) objects.push_back(engine.createObject("o"));
  for (int i = 0; i < kTweens; ++i) fp::Tweens::move(*objects[i], {5, 5}, 1000).setLoops(-1, fp::LoopType::Yoyo);
  engine.runFrames(2);
  long before = fp::bench::allocations();
  for (auto _ : state) engine.runFrame(1 / 60.0f);
  state.counters["ns_per_tween"] =
      benchmark::Counter(double(state.iterations()) * kTweens, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = double(fp::bench::allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_TweenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
