// The sampling path alone (CpuRaster::drawMapped: rotated, scaled and tinted draws), per kernel
// (0 the four-wide baseline, 1 AVX2), straight into a 1080 x 1920 frame surface: a walker's limb
// swinging at the size the game draws it, the badge turned and tinted, the badge magnified.
// Counter: ns per frame pixel the draw covers.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/render/CpuRaster.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

std::string repoPath(const std::string& relative) { return std::string(FP_SOURCE_DIR) + "/" + relative; }

struct Case {
  const char* name;
  const char* file;  // relative to the repository
  fp::Vec2 size;     // drawn size in frame pixels
  float radians;
  std::uint32_t tint;  // straight ARGB
};

const Case kCases[] = {
    {"walker_leg_turned", "resources/Art/Characters/Blue 1/leg.svg", {26, 60}, 0.4f, 0xffffffffu},
    {"badge_turned_tinted", "tests/data/render/badge.svg", {256, 256}, 0.3f, 0xc0ff8040u},
    {"badge_magnified", "tests/data/render/badge.svg", {384, 384}, 0.0f, 0xffffffffu},
};

void BM_RasterMappedKernel(benchmark::State& state) {
  const Case& c = kCases[state.range(0)];
  const auto kernel = state.range(1) ? fp::CpuRaster::Kernel::Avx2 : fp::CpuRaster::Kernel::Baseline;
  if (kernel == fp::CpuRaster::Kernel::Avx2 && !fp::CpuRaster::hasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  state.SetLabel(std::string(c.name) + (state.range(1) ? " avx2" : " baseline"));
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto sprite = fp::Sprite::loadFile(repoPath(c.file));
  if (!sprite) std::abort();
  // The raster is the sprite at its unturned size (a magnified draw samples a smaller one), as the
  // renderer keeps it.
  const fp::Vec2 rasterSize = c.radians == 0 ? c.size * (2.0f / 3) : c.size;
  const fp::CpuRaster raster(sprite->rasterise(static_cast<int>(rasterSize.x), static_cast<int>(rasterSize.y)));
  raster.makeMappedCopy();
  fp::SurfacePtr target = fp::render_detail::makeSurface(kWidth, kHeight);
  // Raster pixels to frame pixels (y down): centred in the frame, turned, scaled to the drawn size.
  const fp::Affine2D toFrame = fp::Affine2D::trs({kWidth / 2.0f, kHeight / 2.0f}, c.radians,
                                                 {c.size.x / rasterSize.x, c.size.y / rasterSize.y}) *
                               fp::Affine2D::translation(rasterSize * -0.5f);
  const fp::Vec2 corners[4] = {toFrame.apply({0, 0}), toFrame.apply({rasterSize.x, 0}),
                               toFrame.apply({rasterSize.x, rasterSize.y}), toFrame.apply({0, rasterSize.y})};
  const fp::Affine2D toRaster = toFrame.inverse();
  for (auto _ : state) {
    raster.drawMapped(target.get(), toRaster, corners, 4, c.tint, kernel);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(c.size.x * c.size.y, benchmark::Counter::kIsIterationInvariantRate |
                                                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterMappedKernel)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kCases) - 1, 1), {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
