// The app shell's costs: a cold start to the first drawn frame of the start-up flow, the menu's
// arrival after the splash (the work past the splash's 4-second bar), and a scene change from
// the loading screen into a level (the load work, not the 2-second bar).
#include <benchmark/benchmark.h>

#include "game/level_play/GameManager.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "support/GameWorld.h"

namespace {

fp::test::GameWorld::Options drawn() {
  fp::test::GameWorld::Options o;
  o.render = true;
  return o;
}

// Everything from nothing: engine, systems, the shipped content read from disk, the start-up
// scene, and its first frame drawn at 1080x1920.
void BM_ColdStartToFirstFrame(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  for (auto _ : state) {
    fp::test::GameWorld w(drawn());
    w.startApp(1);
    benchmark::DoNotOptimize(w.engine().time().frameCount);
  }
}
BENCHMARK(BM_ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Past the splash: the menu scene is loaded and its first frame (the level panel made, the
// counters set) is drawn. The splash and its content are read once, outside the timing.
void BM_MenuReadyAfterSplash(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(drawn());
  w.startApp(2);
  for (auto _ : state) {
    state.PauseTiming();
    w.engine().scenes().loadScene("Splash");
    w.frames(1);
    state.ResumeTiming();
    w.engine().scenes().loadScene("Menu");
    w.frames(2);  // the frame that asked ends with the load; the next one starts and draws the menu
    benchmark::DoNotOptimize(w.engine().scenes().activeSceneName());
  }
}
BENCHMARK(BM_MenuReadyAfterSplash)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// From the loading screen into level 7: the gameplay scene is loaded and its first frame places
// the level, as when the loading bar is full. Not drawn, as the level-load figures are.
void BM_LoadingIntoGamePlay(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w;
  w.startLevel(7);
  for (auto _ : state) {
    state.PauseTiming();
    game::GameManager::Instance->LevelNo = 6;
    game::GameManager::Instance->SceneName = "GamePlay";
    w.engine().scenes().loadScene("Loading");
    w.frames(1);
    state.ResumeTiming();
    w.engine().scenes().loadScene("GamePlay");
    w.frames(2);
    benchmark::DoNotOptimize(w.level());
  }
}
BENCHMARK(BM_LoadingIntoGamePlay)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
