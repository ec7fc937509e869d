// Headless play with drawing: a level won through the pointer, then the level-complete panel;
// drawing every frame, drawing only what is read with a screenshot at the end, and reading
// nothing. The counter is simulated seconds per wall-clock second of play (building the game and
// loading the level are left out). Then the frames of shipped level 12 as a headless run plays
// them, nothing read: left alone (what `--frames N --level 12` runs) and played from its stored
// solution to the level-complete panel.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <benchmark/benchmark.h>

#include "app/LevelValidator.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSystem.h"
#include "game/level_play/GamePlayManager.h"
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

const app::LevelSolution& level12() {
  static const app::LevelSolution s = [] {
    std::string error;
    for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
      if (l.level == 12) return l;
    std::abort();
  }();
  return s;
}

// One frame per iteration of level 12 left alone, after its first second (the start's tweens and
// first frames are part of a play, not of this figure).
void BM_HeadlessLevel12Idle(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld::Options o;
  o.render = true;
  fp::test::GameWorld w(o);
  w.startLevel(12);
  w.seconds(1);
  for (auto _ : state) w.frames(1);
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawables"] = w.engine().system<fp::RenderSystem>()->drawnLastFrame();
}
BENCHMARK(BM_HeadlessLevel12Idle)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Level 12 played from its stored solution, every path drawn by the pointer, the walk, and two
// seconds of the level-complete panel: a whole play per iteration, the level's load left out.
void BM_HeadlessLevel12Played(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld::Options o;
  o.render = true;
  std::optional<fp::test::GameWorld> w;
  w.emplace(o);
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w->startLevel(12);
    const long first = w->engine().time().frameCount;
    state.ResumeTiming();
    for (const auto& path : level12().walkers) w->drag(path, 14, true, 1);
    for (int i = 0; i < 1200 && !(w->manager() && w->manager()->levelComplete()); ++i) w->frames(1);
    if (!w->manager() || !w->manager()->levelComplete()) std::abort();
    w->seconds(2);
    frames += w->engine().time().frameCount - first;
  }
  w.reset();
  state.counters["frames_per_s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
  state.counters["frames"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_HeadlessLevel12Played)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
