// Heap allocations per frame in real play of shipped levels, by phase: a level is played from its
// stored solution once to warm up, then a second time counted — drawing (a finger move a frame),
// the frames that make objects (a press makes its path's line, a path meeting a collider its
// marker), walking to the houses, and the level-complete panel. One row per level: 12 (no
// hazards) and levels with roads, gates, thieves and crates. Frames are undrawn, as in headless
// play; tests/app/FrameAllocationTest holds the same phases to zero on small test levels.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/LevelValidator.h"
#include "game/cross_promotion/CP_Manager.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "support/GameWorld.h"
#include "CountingNew.h"

namespace {

enum Phase { kDrawing, kObjects, kWalking, kPanel, kPhases };
constexpr const char* kPhaseNames[kPhases] = {"drawing", "press_frames", "walking", "panel"};
constexpr int kPanelFrames = 300;

struct Counts {
  long allocations[kPhases] = {};
  long frames[kPhases] = {};
};

app::LevelSolution solutionOf(int level) {
  std::string error;
  for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
    if (l.level == level) return l;
  return {};
}

class Play {
 public:
  explicit Play(const app::LevelSolution& s) : solution_(s) {}

  Counts run() {
    counts_ = {};
    w_.startLevel(solution_.level);
    for (const auto& path : solution_.walkers) drag(path);
    for (int i = 0; i < 1200 && !complete(); ++i) counted(kWalking);
    for (int i = 0; i < kPanelFrames; ++i) counted(kPanel);
    return counts_;
  }

 private:
  void counted(Phase phase) {
    const size_t live = fp::detail::SlotTable::get().liveCount();
    const long before = fp::bench::allocations();
    w_.frames(1);
    const long n = fp::bench::allocations() - before;
    // A drawing frame after which more objects live made them: it is counted on its own.
    if (phase == kDrawing && fp::detail::SlotTable::get().liveCount() > live) phase = kObjects;
    counts_.allocations[phase] += n;
    ++counts_.frames[phase];
  }

  void drag(const std::vector<fp::Vec2>& canvasPoints) {
    std::vector<fp::Vec2> px;
    for (fp::Vec2 p : canvasPoints) px.push_back(w_.toScreen(p));
    const std::vector<fp::Vec2> moves = app::HeadlessGame::fingerPath(px, 14);
    fp::Input::injectPointerDown(px.front());
    counted(kDrawing);
    for (fp::Vec2 p : moves) {
      fp::Input::injectPointerMove(p);
      counted(kDrawing);
    }
    fp::Input::injectPointerUp(moves.empty() ? px.front() : moves.back());
    counted(kDrawing);
  }

  bool complete() { return w_.manager() && w_.manager()->levelComplete(); }

  const app::LevelSolution& solution_;
  fp::test::GameWorld w_;
  Counts counts_;
};

void BM_PlayAllocationsByPhase(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  // The promotion exchange is refused at once on a closed loopback port, during the warm-up.
  game::CP_Manager::setAddressBase("http://127.0.0.1:1/");
  const app::LevelSolution solution = solutionOf(int(state.range(0)));
  if (solution.walkers.empty()) {
    state.SkipWithError("no stored solution for the level");
    return;
  }
  Play play(solution);
  play.run();  // warm-up
  Counts counts;
  for (auto _ : state) counts = play.run();
  for (int p = 0; p < kPhases; ++p) {
    const double frames = double(counts.frames[p]);
    state.counters[std::string(kPhaseNames[p]) + "_per_frame"] = frames ? double(counts.allocations[p]) / frames : 0;
  }
  state.counters["press_frames"] = double(counts.frames[kObjects]);
  state.counters["press_frame_allocs"] = double(counts.allocations[kObjects]);
  game::CP_Manager::setAddressBase(std::nullopt);
}
// 12: no hazards; 13 a one-shot road; 14, 37, 55 looping roads stopped by rocks; 15 a reversed
// road; 17 a group of gates; 19 a guard pushing a crate; 21 a guard stopping a looping road;
// 22 a road and a thief; 24 a thief in a gate; 30 a bus and a row of four gates; 60 the same, more.
BENCHMARK(BM_PlayAllocationsByPhase)
    ->ArgName("level")
    ->Args({12})->Args({13})->Args({14})->Args({15})->Args({17})->Args({19})->Args({21})
    ->Args({22})->Args({24})->Args({30})->Args({37})->Args({55})->Args({60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
