// Cost of drawing an SVG sprite whose raster is cached against drawing it the first time, when
// it has to be rasterised, for the game's own art at the sizes the game draws it, in the game's
// 1080 x 1920 frame. "First" is the draw after the cache was emptied (rasterise, index, upload-free
// blend, as on a scene's first frame; parsing the SVG happens at scene load and is not counted);
// "cached" is the same on-frame draw again. The ratio counter is cached / first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080, kHeight = 1920;

// The art is found from this file's path so no build flag is needed.
std::string repoPath(const std::string& relative) {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/../" + relative;
}

struct Case {
  const char* name;
  const char* file;  // relative to the repository
  fp::Vec2 size;     // drawn size in frame pixels
  fp::Vec2 at;       // centre in the frame
};

// A small UI icon, a walker part, a house at its in-level size, the benchmark badge, the background.
const Case kCases[] = {
    {"ui_icon", "resources/Art/UI/star.svg", {64, 64}, {540, 1500}},
    {"walker_body", "resources/Art/Characters/Blue 1/body.svg", {58.5f, 71.5f}, {320.3f, 904.6f}},
    {"house", "resources/Slicing/House/Blue 1.svg", {154, 168}, {300.4f, 700.3f}},
    {"badge", "tests/data/render/badge.svg", {256, 256}, {540, 960}},
    {"background", "resources/Art/Level/background.svg", {1080, 1920}, {540, 960}},
};

std::shared_ptr<fp::Sprite> load(const Case& c) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  std::string error;
  auto sprite = fp::Sprite::loadFile(repoPath(c.file), &error);
  if (!sprite) std::abort();
  return sprite;
}

void draw(fp::Renderer& r, const fp::Sprite& sprite, const Case& c) {
  r.drawSprite(sprite, fp::Affine2D::translation(c.at), c.size);
  r.endFrame();
}

std::unique_ptr<fp::Renderer> frame() {
  auto r = fp::Renderer::createHeadless(kWidth, kHeight);
  r->beginFrame({0.2f, 0.5f, 0.8f, 1});
  return r;
}

double medianSeconds(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double timeDraw(fp::Renderer& r, const fp::Sprite& sprite, const Case& c, bool fresh) {
  if (fresh) r.clearCaches();
  const auto start = Clock::now();
  draw(r, sprite, c);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SpriteFirstRasterisation(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  auto sprite = load(c);
  auto r = frame();
  for (auto _ : state) {
    state.PauseTiming();
    r->clearCaches();
    state.ResumeTiming();
    draw(*r, *sprite, c);
  }
}
BENCHMARK(BM_SpriteFirstRasterisation)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

void BM_SpriteCachedDraw(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  auto sprite = load(c);
  auto r = frame();
  draw(*r, *sprite, c);
  for (auto _ : state) draw(*r, *sprite, c);
}
BENCHMARK(BM_SpriteCachedDraw)->DenseRange(0, std::size(kCases) - 1)->Unit(benchmark::kMicrosecond);

// A cache hit drawn fully outside the frame: lookup and bookkeeping without touching pixels.
void BM_SpriteCachedDrawClipped(benchmark::State& state) {
  const Case& c = kCases[3];
  auto sprite = load(c);
  auto r = frame();
  r->drawSprite(*sprite, fp::Affine2D::translation({-3000, -3000}), c.size);
  for (auto _ : state) r->drawSprite(*sprite, fp::Affine2D::translation({-3000, -3000}), c.size);
}
BENCHMARK(BM_SpriteCachedDrawClipped)->Unit(benchmark::kMicrosecond);

// The cached blend alone, per kernel (0 the four-wide baseline, 1 AVX2), straight into a frame surface.
void BM_RasterBlendKernel(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const auto kernel = state.range(1) ? fp::CpuRaster::Kernel::Avx2 : fp::CpuRaster::Kernel::Baseline;
  if (kernel == fp::CpuRaster::Kernel::Avx2 && !fp::CpuRaster::hasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  state.SetLabel(std::string(c.name) + (state.range(1) ? " avx2" : " baseline"));
  auto sprite = load(c);
  const auto size = fp::Renderer::rasterSize(fp::Affine2D::identity(), c.size);
  const fp::CpuRaster raster(sprite->rasterise(size.width, size.height));
  fp::SurfacePtr target = fp::render_detail::makeSurface(kWidth, kHeight);
  const SDL_Rect src{0, 0, size.width, size.height};
  const int x = static_cast<int>(c.at.x) - size.width / 2, y = kHeight - static_cast<int>(c.at.y) - size.height / 2;
  for (auto _ : state) {
    raster.blendInto(target.get(), src, x, y, false, false, kernel);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RasterBlendKernel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kCases) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The table: both figures measured side by side per sprite, so the ratio comes from one machine state.
void BM_SpriteCachedOverFirstRatio(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  state.SetLabel(c.name);
  auto sprite = load(c);
  auto r = frame();
  const int firstRuns = c.size.x * c.size.y > 1e6f ? 5 : 15;
  double first = 0, cached = 0;
  for (auto _ : state) {
    std::vector<double> firsts, hits;
    for (int i = 0; i < firstRuns; ++i) firsts.push_back(timeDraw(*r, *sprite, c, true));
    for (int i = 0; i < 200; ++i) hits.push_back(timeDraw(*r, *sprite, c, false));
    first = medianSeconds(firsts);
    cached = medianSeconds(hits);
  }
  state.counters["first_us"] = first * 1e6;
  state.counters["cached_us"] = cached * 1e6;
  state.counters["ratio_pct"] = cached / first * 100;
}
BENCHMARK(BM_SpriteCachedOverFirstRatio)
    ->DenseRange(0, std::size(kCases) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
