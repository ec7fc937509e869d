// Headless play with drawing: a level won through the pointer, then the level-complete panel;
// drawing every frame, drawing only what is read with a screenshot at the end, and reading
// nothing. The counter is simulated seconds per wall-clock second of play (building the game and
// loading the level are left out).
#include <filesystem>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "support/GameWorld.h"

namespace {

void BM_HeadlessPlay(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  const auto shot = std::filesystem::temp_directory_path() / "bench-headless-play.png";
  fp::test::GameWorld::Options o;
  o.render = true;
  o.drawEveryFrame = state.range(0) != 0;
  std::optional<fp::test::GameWorld> w;
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();  // tearing down the last game, building this one and loading the level
    w.reset();
    w.emplace(o);
    w->startLevel(1);
    const double started = w->engine().time().unscaledTime;
    state.ResumeTiming();
    w->drag({{0, -420}, {0, 420}});
    w->seconds(3);
    if (state.range(1)) benchmark::DoNotOptimize(w->engine().system<fp::RenderSystem>()->saveScreenshot(shot.string()));
    simulated += w->engine().time().unscaledTime - started;
  }
  w.reset();
  std::filesystem::remove(shot);
  state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.SetLabel(std::string(o.drawEveryFrame ? "every frame drawn" : "drawn when read") +
                 (state.range(1) ? ", a screenshot at the end" : ", nothing read"));
}
BENCHMARK(BM_HeadlessPlay)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
