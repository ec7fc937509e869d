// Whole rendered 1080x1920 frames of shipped level 12 (the game's logic, layout and drawing
// together): while the last path is being drawn (the finger still, and moving), while the walkers
// walk their paths, with the level-complete panel up, in the second after a loss and under the
// win's confetti; and the idle menu. Each also reports the heap allocations per frame, and those
// timed frame by frame the 95th percentile of a frame's time.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/LevelValidator.h"
#include "game/level_play/GamePlayManager.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "support/GameWorld.h"
#include "CountingNew.h"

namespace {

constexpr int kLevel = 12;

const app::LevelSolution& solution() {
  static const app::LevelSolution s = [] {
    std::string error;
    for (auto& l : app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error))
      if (l.level == kLevel) return l;
    std::abort();
  }();
  return s;
}

fp::test::GameWorld::Options rendered() {
  fp::test::GameWorld::Options o;
  o.render = true;
  o.drawEveryFrame = true;  // each timed frame is drawn, as in a window
  return o;
}

// Level 12 from its start with every path drawn (the last one up to `lastFraction`, finger still down
// when below 1).
void drawPaths(fp::test::GameWorld& w, float lastFraction) {
  w.startLevel(kLevel);
  const auto& walkers = solution().walkers;
  for (size_t i = 0; i < walkers.size(); ++i) {
    const bool last = i + 1 == walkers.size();
    w.drag(walkers[i], 14, !last || lastFraction >= 1, last ? lastFraction : 1);
  }
}

// Times single frames, restarting the situation (untimed) every `framesPerSetup` frames.
// A first, untimed pass warms the game up (rasters, glyph runs, pools) as a player's first play does,
// so the allocations counted are those of frames after warm-up.
template <class Setup>
void timeFrames(benchmark::State& state, fp::test::GameWorld& w, int framesPerSetup, Setup setup) {
  setup();
  w.frames(std::min(framesPerSetup, 120));
  setup();
  long frames = 0, allocations = 0;
  int sinceSetup = 0;
  std::vector<double> ms;  // each frame's time, for the slow tail
  ms.reserve(static_cast<size_t>(state.max_iterations));
  for (auto _ : state) {
    if (sinceSetup++ == framesPerSetup) {
      state.PauseTiming();
      setup();
      sinceSetup = 1;
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    const long before = fp::bench::allocations();
    w.frames(1);
    allocations += fp::bench::allocations() - before;
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
  if (!ms.empty()) {
    const auto p95 = ms.begin() + static_cast<long>(ms.size() * 95 / 100);
    std::nth_element(ms.begin(), p95, ms.end());
    state.counters["p95_ms"] = *p95;
  }
}

void BM_Level12FrameDrawing(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  timeFrames(state, w, 1 << 30, [&] { drawPaths(w, 0.8f); });
}
BENCHMARK(BM_Level12FrameDrawing)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A finger drawing the last path: one move per frame, as a player draws. The press starts each
// stroke untimed (it makes the line object); every timed frame moves the line on by a step.
void BM_Level12FrameDrawingMoves(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  const auto& walkers = solution().walkers;
  std::vector<fp::Vec2> moves;
  size_t next = 0;
  auto stroke = [&] {
    w.startLevel(kLevel);
    for (size_t i = 0; i + 1 < walkers.size(); ++i) w.drag(walkers[i]);
    std::vector<fp::Vec2> px;
    for (fp::Vec2 p : walkers.back()) px.push_back(w.toScreen(p));
    moves = app::HeadlessGame::fingerPath(px, 14, 0.9f);  // short of the house: the stroke never ends
    fp::Input::injectPointerDown(px.front());
    w.frames(1);
    next = 0;
  };
  stroke();
  for (fp::Vec2 p : moves) {  // a first stroke warms the game up
    fp::Input::injectPointerMove(p);
    w.frames(1);
  }
  stroke();
  long frames = 0, allocations = 0;
  for (auto _ : state) {
    if (next == moves.size()) {
      state.PauseTiming();
      stroke();
      state.ResumeTiming();
    }
    const long before = fp::bench::allocations();
    fp::Input::injectPointerMove(moves[next++]);
    w.frames(1);
    allocations += fp::bench::allocations() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocations) / double(frames) : 0;
}
BENCHMARK(BM_Level12FrameDrawingMoves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Level12FrameWalking(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  // The walkers need about two seconds to reach their houses; time the first 1.5 s of each walk.
  timeFrames(state, w, 90, [&] {
    drawPaths(w, 1);
    w.frames(5);
  });
}
BENCHMARK(BM_Level12FrameWalking)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Level12FrameComplete(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  timeFrames(state, w, 1 << 30, [&] {
    drawPaths(w, 1);
    for (int i = 0; i < 1200 && !(w.manager() && w.manager()->levelComplete()); ++i) w.frames(1);
    if (!w.manager() || !w.manager()->levelComplete()) std::abort();
    w.seconds(2);  // the panel's arrival tweens have ended
  });
}
BENCHMARK(BM_Level12FrameComplete)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The second after a loss: the failing walkers flash and shake and the loss line is up. Each
// setup starts the level afresh and decides the loss; 50 frames are timed, before the replay.
void BM_Level12FrameLossFeedback(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  timeFrames(state, w, 50, [&] {
    drawPaths(w, 0.8f);
    w.manager()->LevelDecision(false);
  });
}
BENCHMARK(BM_Level12FrameLossFeedback)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The first second after a win: the confetti's four bursts fly over the arriving panel. Each setup
// plays the level to its win; 60 frames are timed (the pieces live 1.8 s).
void BM_Level12FrameConfetti(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  timeFrames(state, w, 60, [&] {
    drawPaths(w, 1);
    for (int i = 0; i < 1200 && !(w.manager() && w.manager()->levelComplete()); ++i) w.frames(1);
    if (!w.manager() || !w.manager()->levelComplete()) std::abort();
  });
}
BENCHMARK(BM_Level12FrameConfetti)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The menu left alone: its own animations and the idle frames a player sees before a level.
void BM_MenuFrameIdle(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::test::GameWorld w(rendered());
  timeFrames(state, w, 1 << 30, [&] {
    w.startScene("Menu");
    w.seconds(2);  // past the menu's arrival
  });
}
BENCHMARK(BM_MenuFrameIdle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The raster cache while levels 1 to 12 are played through (each solution drawn and walked,
// every frame drawn): the figure the cache's default budget is set from.
void BM_RasterCacheLevels1To12(benchmark::State& state) {
  fp::log::setPrintLevel(fp::LogLevel::Error);
  std::string error;
  const auto solutions = app::loadSolutions(FP_SOURCE_DIR "/tests/data/levels/solutions.json", &error);
  std::size_t peak = 0, entries = 0;
  for (auto _ : state) {
    fp::test::GameWorld w(rendered());
    fp::Renderer& r = w.engine().system<fp::RenderSystem>()->renderer();
    for (const auto& s : solutions) {
      if (s.level > 12) continue;
      w.startLevel(s.level);
      for (const auto& path : s.walkers) w.drag(path, 14, true, 1);
      for (int f = 0; f < 240; ++f) {
        w.frames(1);
        peak = std::max(peak, r.cacheStats().bytes);
        entries = std::max(entries, r.cacheStats().entries);
      }
    }
  }
  state.counters["peak_MiB"] = double(peak) / (1 << 20);
  state.counters["peak_entries"] = double(entries);
}
BENCHMARK(BM_RasterCacheLevels1To12)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
