// Cost of drawing an SVG sprite whose raster is cached against drawing it the first time,
// when it has to be rasterised. The ratio counter is cached / first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

// The benchmark art lives with the test data; found from this file's path so no build flag is needed.
std::string badgePath() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../tests/data/render/badge.svg";
}


std::shared_ptr<fp::Sprite> badge() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto sprite = fp::Sprite::loadFile(badgePath(), &error);
  if (!sprite) std::abort();
  return sprite;
}

double medianSeconds(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One draw of a 256 x 256 sprite; `fresh` empties the cache first so it must rasterise.
double timeDraw(fp::Renderer& r, const fp::Sprite& sprite, bool fresh) {
  if (fresh) r.clearCaches();
  const auto start = Clock::now();
  r.drawSprite(sprite, fp::Affine2D::translation({300, 300}), {256, 256});
  r.endFrame();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SpriteFirstRasterisation(benchmark::State& state) {
  auto sprite = badge();
  auto r = fp::Renderer::createHeadless(600, 600);
  for (auto _ : state) {
    state.PauseTiming();
    r->clearCaches();
    state.ResumeTiming();
    r->drawSprite(*sprite, fp::Affine2D::translation({300, 300}), {256, 256});
    r->endFrame();
  }
}
BENCHMARK(BM_SpriteFirstRasterisation)->Unit(benchmark::kMicrosecond);

void BM_SpriteCachedDraw(benchmark::State& state) {
  auto sprite = badge();
  auto r = fp::Renderer::createHeadless(600, 600);
  r->drawSprite(*sprite, fp::Affine2D::translation({300, 300}), {256, 256});
  for (auto _ : state) {
    r->drawSprite(*sprite, fp::Affine2D::translation({300, 300}), {256, 256});
    r->endFrame();
  }
}
BENCHMARK(BM_SpriteCachedDraw)->Unit(benchmark::kMicrosecond);

// A cache hit drawn fully outside the frame: lookup and bookkeeping without the pixel blend,
// which is the part the cache can remove.
void BM_SpriteCachedDrawClipped(benchmark::State& state) {
  auto sprite = badge();
  auto r = fp::Renderer::createHeadless(600, 600);
  r->drawSprite(*sprite, fp::Affine2D::translation({-1000, -1000}), {256, 256});
  for (auto _ : state) r->drawSprite(*sprite, fp::Affine2D::translation({-1000, -1000}), {256, 256});
}
BENCHMARK(BM_SpriteCachedDrawClipped)->Unit(benchmark::kMicrosecond);

// Both measured side by side so the ratio comes from the same machine state.
void BM_SpriteCachedOverFirstRatio(benchmark::State& state) {
  auto sprite = badge();
  auto r = fp::Renderer::createHeadless(600, 600);
  double ratio = 0, first = 0, cached = 0;
  for (auto _ : state) {
    std::vector<double> firsts, hits;
    for (int i = 0; i < 15; ++i) firsts.push_back(timeDraw(*r, *sprite, true));
    for (int i = 0; i < 200; ++i) hits.push_back(timeDraw(*r, *sprite, false));
    first = medianSeconds(firsts);
    cached = medianSeconds(hits);
    ratio = cached / first;
  }
  state.counters["first_us"] = first * 1e6;
  state.counters["cached_us"] = cached * 1e6;
  state.counters["ratio_pct"] = ratio * 100;
}
BENCHMARK(BM_SpriteCachedOverFirstRatio)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
