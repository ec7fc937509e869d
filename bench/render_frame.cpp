// A busy headless 1080 x 1920 frame (200 sprites, 10 polylines, 20 texts) against a bare
// clear + endFrame of the same size. Rasters and glyph runs are warm, as in a running game.
// Then frames of the game's own art: the background with a 10,000-point drawn path, with 64
// walkers (rotated limbs), with the full-screen dim (a tinted 16x16 white sprite stretched), and a
// badge whose scale tweens every frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmark art: the test data's badge and the game's own art.
std::string sourceDir() { return FP_SOURCE_DIR; }
std::string badgePath() { return sourceDir() + "/tests/data/render/badge.svg"; }

std::shared_ptr<fp::Sprite> art(const std::string& name) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto s = fp::Sprite::loadFile(sourceDir() + "/resources/Art/" + name + ".svg", &error);
  if (!s) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  return s;
}

constexpr int kWidth = 1080, kHeight = 1920;

struct Scene {
  std::shared_ptr<fp::Sprite> sprite;
  std::shared_ptr<fp::Font> font;
  std::vector<std::vector<fp::Vec2>> lines;
};

Scene makeScene() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  Scene s;
  std::string error;
  s.sprite = fp::Sprite::loadFile(badgePath(), &error);
  s.font = fp::Font::defaultFont();
  if (!s.sprite || !s.font) std::abort();
  for (int l = 0; l < 10; ++l) {
    std::vector<fp::Vec2> pts;
    for (int i = 0; i < 24; ++i)
      pts.push_back({60.0f + i * 40, 150.0f + l * 170 + 60 * std::sin(i * 0.6f + l)});
    s.lines.push_back(std::move(pts));
  }
  return s;
}

void drawBusy(fp::Renderer& r, const Scene& s) {
  r.beginFrame({0.2f, 0.5f, 0.8f, 1});
  for (int i = 0; i < 200; ++i) {
    const fp::Vec2 at{60.0f + (i % 10) * 105, 80.0f + (i / 10) * 92};
    const float scale = (i % 3 == 2) ? -1.0f : 1.0f;  // some mirrored, all at one raster size
    r.drawSprite(*s.sprite, fp::Affine2D::trs(at, (i % 4 == 0) ? 0.3f : 0.0f, {scale, 1}), {96, 96});
  }
  for (const auto& line : s.lines) r.drawPolyline(line, 14, 4, {1, 1, 1, 1}, {1, 0.3f, 0.2f, 1}, 8);
  for (int t = 0; t < 20; ++t)
    r.drawText(*s.font, 36, "Level " + std::to_string(t + 1), {40.0f + (t % 2) * 520, 100.0f + t * 88, 480, 60},
               {fp::HAlign::Centre, fp::VAlign::Middle}, {1, 1, 1, 1});
  r.endFrame();
}

void drawBare(fp::Renderer& r) {
  r.beginFrame({0.2f, 0.5f, 0.8f, 1});
  r.endFrame();
}

void BM_FrameBusy(benchmark::State& state) {
  const Scene s = makeScene();
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  drawBusy(*r, s);
  for (auto _ : state) drawBusy(*r, s);
}
BENCHMARK(BM_FrameBusy)->Unit(benchmark::kMillisecond);

void BM_FrameBare(benchmark::State& state) {
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  for (auto _ : state) drawBare(*r);
}
BENCHMARK(BM_FrameBare)->Unit(benchmark::kMillisecond);

void drawBackground(fp::Renderer& r, const fp::Sprite& background) {
  r.beginFrame({0.2f, 0.5f, 0.8f, 1});
  r.drawSprite(background, fp::Affine2D::translation({kWidth / 2.0f, kHeight / 2.0f}), {kWidth, kHeight});
}

void BM_FrameBackground(benchmark::State& state) {
  auto background = art("Level/background");
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  for (auto _ : state) {
    drawBackground(*r, *background);
    r->endFrame();
  }
}
BENCHMARK(BM_FrameBackground)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 10,000 points a finger's step apart, winding over the whole screen.
std::vector<fp::Vec2> longPath() {
  std::vector<fp::Vec2> pts;
  for (int i = 0; i < 10000; ++i) {
    const float t = i / 10000.0f;
    pts.push_back({540 + 440 * std::sin(t * 6.2832f * 7), 960 + 860 * std::sin(t * 6.2832f * 2 + 0.4f)});
  }
  return pts;
}

void BM_FramePath10k(benchmark::State& state) {
  auto background = art("Level/background");
  const auto pts = longPath();
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  for (auto _ : state) {
    drawBackground(*r, *background);
    r->drawPolyline(pts, 22, 22, {0.3f, 0.6f, 1, 1}, {0.3f, 0.6f, 1, 1}, 8);
    r->endFrame();
  }
  state.counters["ns_per_point"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePath10k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

struct Walker {
  std::shared_ptr<fp::Sprite> body = art("Characters/Blue 1/body"), head = art("Characters/Blue 1/head"),
                              arm = art("Characters/Blue 1/arm"), leg = art("Characters/Blue 1/leg");
};

void drawWalkers(fp::Renderer& r, const Walker& w, int frame) {
  const float swing = 0.5f * std::sin(frame * 0.3f);
  for (int i = 0; i < 64; ++i) {
    const fp::Vec2 at{100.0f + (i % 8) * 125, 250.0f + (i / 8) * 200};
    const float side = (i % 2) ? -1.0f : 1.0f;  // half walk to the left
    r.drawSprite(*w.leg, fp::Affine2D::trs(at + fp::Vec2{-14, -40}, swing, {side, 1}), {26, 60});
    r.drawSprite(*w.leg, fp::Affine2D::trs(at + fp::Vec2{14, -40}, -swing, {side, 1}), {26, 60});
    r.drawSprite(*w.body, fp::Affine2D::trs(at, 0, {side, 1}), {80, 90});
    r.drawSprite(*w.arm, fp::Affine2D::trs(at + fp::Vec2{-40, 10}, -swing, {side, 1}), {22, 56});
    r.drawSprite(*w.arm, fp::Affine2D::trs(at + fp::Vec2{40, 10}, swing, {side, 1}), {22, 56});
    r.drawSprite(*w.head, fp::Affine2D::trs(at + fp::Vec2{0, 70}, 0, {side, 1}), {70, 70});
  }
}

void BM_Frame64Walkers(benchmark::State& state) {
  auto background = art("Level/background");
  const Walker walker;
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  r->setDirtyRegions(state.range(0) == 0);  // 1: every frame drawn whole, the sprites' own cost
  int frame = 0;
  for (auto _ : state) {
    drawBackground(*r, *background);
    drawWalkers(*r, walker, frame++);
    r->endFrame();
  }
}
BENCHMARK(BM_Frame64Walkers)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A window's frames at its device scale (percent; 48 is a 1080x1920 frame in a 1280x1024
// desktop's window, 100 the logical frame stretched): the first frame of a new renderer, which
// rasterises the background and the walkers, then a walking frame drawn whole.
void BM_WindowFirstFrameAtScale(benchmark::State& state) {
  auto background = art("Level/background");
  const Walker walker;
  const float scale = static_cast<float>(state.range(0)) / 100;
  for (auto _ : state) {
    auto r = fp::Renderer::createHeadless(kWidth, kHeight, scale);
    drawBackground(*r, *background);
    drawWalkers(*r, walker, 0);
    r->endFrame();
  }
}
BENCHMARK(BM_WindowFirstFrameAtScale)->Arg(100)->Arg(48)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WindowWalkingFrameAtScale(benchmark::State& state) {
  auto background = art("Level/background");
  const Walker walker;
  auto r = fp::Renderer::createHeadless(kWidth, kHeight, static_cast<float>(state.range(0)) / 100);
  r->setDirtyRegions(false);
  int frame = 0;
  for (auto _ : state) {
    drawBackground(*r, *background);
    drawWalkers(*r, walker, frame++);
    r->endFrame();
  }
}
BENCHMARK(BM_WindowWalkingFrameAtScale)->Arg(100)->Arg(48)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The level-complete dim: a 16x16 white sprite stretched over the screen, tinted half black.
void BM_FrameDim(benchmark::State& state) {
  auto background = art("Level/background");
  auto white = art("UI/white");
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  for (auto _ : state) {
    drawBackground(*r, *background);
    r->drawSprite(*white, fp::Affine2D::identity(), {kWidth, kHeight}, {0, 0}, {0, 0, 0, 0.6f});
    r->endFrame();
  }
  state.counters["cache_MiB"] = double(r->cacheStats().bytes) / (1 << 20);
}
BENCHMARK(BM_FrameDim)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A 256 px badge popping in: its scale tweens from 0.5 to 1.2 over 30 frames, again and again.
void BM_FrameScaleTween(benchmark::State& state) {
  auto background = art("Level/background");
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto badge = fp::Sprite::loadFile(badgePath());
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  int frame = 0;
  for (auto _ : state) {
    drawBackground(*r, *background);
    const float s = 0.5f + 0.7f * float(frame++ % 30) / 29;
    r->drawSprite(*badge, fp::Affine2D::trs({540, 960}, 0, {s, s}), {256, 256});
    r->endFrame();
  }
  state.counters["rasters"] = badge->rasterCount();
  state.counters["cache_MiB"] = double(r->cacheStats().bytes) / (1 << 20);
}
BENCHMARK(BM_FrameScaleTween)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <class F>
double medianSeconds(int runs, F&& f) {
  std::vector<double> t;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    f();
    t.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  return median(t);
}

void BM_FrameBusyOverBareRatio(benchmark::State& state) {
  const Scene s = makeScene();
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  drawBusy(*r, s);
  double busy = 0, bare = 0;
  for (auto _ : state) {
    busy = medianSeconds(41, [&] { drawBusy(*r, s); });
    bare = medianSeconds(41, [&] { drawBare(*r); });
  }
  state.counters["busy_median_ms"] = busy * 1e3;
  state.counters["bare_median_ms"] = bare * 1e3;
  state.counters["ratio"] = busy / bare;
}
BENCHMARK(BM_FrameBusyOverBareRatio)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
