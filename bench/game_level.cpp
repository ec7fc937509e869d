// Level play costs: loading a level (a reload of the gameplay scene with its level template)
// and one drag event of the path drawer on a level with a wall.
#include <benchmark/benchmark.h>

#include "game/level_play/PathCreater.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/PointerEventData.h"
#include "support/GameWorld.h"

namespace {

void BM_LevelLoad(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w;
  w.startLevel(7);
  for (auto _ : state) {
    w.engine().scenes().reloadActive();
    w.frames(1);  // the reload happens after the frame that asked; the next frame starts the level
    benchmark::DoNotOptimize(w.level());
  }
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A drag on level 4 right below its wall: each event does the point query and, with the finger
// past the wall, the clear-view ray back to the entry marker.
void BM_DragEvent(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w;
  w.startLevel(4);
  game::PathCreater* d = w.drawer("Yellow");
  w.drag({{0, -440}, {0, -150}, {0, 100}}, 14, false);  // through the wall: a crossing is open
  std::vector<fp::Vec2> px;
  for (float x = -200; x <= 200; x += 1.5f) px.push_back(w.toScreen({x, 120}));  // far side of the wall
  fp::PointerEventData e;
  size_t i = 0;
  for (auto _ : state) {
    fp::Input::injectPointerMove(px[i++ % px.size()]);
    fp::Input::beginFrame();
    d->onDrag(e);
    if (i % 64 == 0) {  // as in play, the frame's end clears the probes the events made
      state.PauseTiming();
      w.frames(1);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_DragEvent)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
