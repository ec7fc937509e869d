// A busy headless 1080 x 1920 frame (200 sprites, 10 polylines, 20 texts) against a bare
// clear + endFrame of the same size. Rasters and glyph runs are warm, as in a running game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmark art lives with the test data; found from this file's path so no build flag is needed.
std::string badgePath() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../tests/data/render/badge.svg";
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
