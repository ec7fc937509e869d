// The shop screen's cost: one rendered 1080x1920 frame while a tab's items pop in, against a
// frame of the menu screen.
#include <string>

#include <benchmark/benchmark.h>

#include "game/progress/Spin.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "support/GameWorld.h"

namespace {

fp::test::GameWorld::Options rendered() {
  fp::test::GameWorld::Options o;
  o.render = true;
  return o;
}

void BM_ShopFramePoppingIn(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  w.engine().scenes().loadScene("Shop");
  w.frames(60);
  game::Spin* wheel = w.engine().findObjectOfType<game::Spin>();
  if (!wheel) {
    state.SkipWithError("no spin wheel in the shop scene");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 30 == 0) {  // the six pops take 0.6 s: reopen the tab before they end
      state.PauseTiming();
      wheel->object().setActive(false);
      wheel->object().setActive(true);
      state.ResumeTiming();
    }
    w.frames(1);
  }
}
BENCHMARK(BM_ShopFramePoppingIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same screen once every item has popped in: what the pop-in itself costs.
void BM_ShopFrameStill(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  w.engine().scenes().loadScene("Shop");
  w.frames(120);
  for (auto _ : state) w.frames(1);
}
BENCHMARK(BM_ShopFrameStill)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MenuFrame(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  w.engine().scenes().loadScene("Menu");
  w.frames(60);
  for (auto _ : state) w.frames(1);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
