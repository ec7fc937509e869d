// The level solver: the search alone and the search with its plays in the game, per shipped level;
// how the search grows with the number of walkers (1 to 4, taken from a four-walker level) and with
// moving hazards (one-shot roads added to a small level one by one).
#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "app/LevelSolver.h"
#include "platform/core/Log.h"

namespace {

const app::SolverModel& shipped(int level) {
  static std::map<int, app::SolverModel> models;
  auto it = models.find(level);
  if (it == models.end()) {
    fp::log::setPrintLevel(fp::LogLevel::Error);
    std::string error;
    it = models.emplace(level, app::loadSolverModel(level, {}, &error)).first;
  }
  return it->second;
}

void report(benchmark::State& state, const app::SolverResult& r) {
  state.counters["nodes"] = double(r.nodes);
  state.counters["solved"] = r.solved ? 1 : 0;
}

// Search only: the plan the model accepts first.
void BM_SearchLevel(benchmark::State& state) {
  const app::SolverModel& m = shipped(int(state.range(0)));
  app::SolverResult r;
  for (auto _ : state) {
    r = app::searchPlan(m, app::SolverLimits{});
    benchmark::DoNotOptimize(r.paths.data());
  }
  report(state, r);
}
BENCHMARK(BM_SearchLevel)->DenseRange(1, 60)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// What solve-levels does per level: search, then play the plan on the three screens until one wins.
void BM_SolveLevel(benchmark::State& state) {
  const app::SolverModel& m = shipped(int(state.range(0)));
  app::SolverResult r;
  for (auto _ : state) {
    r = app::solveLevel(m, app::SolverLimits{});
    benchmark::DoNotOptimize(r.paths.data());
  }
  report(state, r);
}
BENCHMARK(BM_SolveLevel)->DenseRange(1, 60)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Level 30 (four walkers, a bus, a barrier group across) with its first k walkers.
void BM_SearchWalkers(benchmark::State& state) {
  app::SolverModel m = shipped(30);
  m.walkers.resize(size_t(state.range(0)));
  app::SolverResult r;
  for (auto _ : state) {
    r = app::searchPlan(m, app::SolverLimits{});
    benchmark::DoNotOptimize(r.paths.data());
  }
  report(state, r);
}
BENCHMARK(BM_SearchWalkers)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Level 12 (four walkers, nothing moving) with k one-shot cars across it at different heights and paces.
void BM_SearchMovingHazards(benchmark::State& state) {
  app::SolverModel m = shipped(12);
  const float ys[] = {-250, -50, 150, 300};
  const float durations[] = {1.6f, 1.2f, 2.0f, 1.4f};
  m.roads.clear();
  for (int k = 0; k < state.range(0); ++k) {
    app::SolverModel::Road road;
    road.y = ys[k];
    road.from = k % 2 ? 700.0f : -700.0f;
    road.to = -road.from;
    road.stop = road.guardStop = road.to;
    road.duration = durations[k];
    road.vehicleHalf = {85, 42};
    m.roads.push_back(road);
  }
  app::SolverResult r;
  for (auto _ : state) {
    r = app::searchPlan(m, app::SolverLimits{});
    benchmark::DoNotOptimize(r.paths.data());
  }
  report(state, r);
}
BENCHMARK(BM_SearchMovingHazards)
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
