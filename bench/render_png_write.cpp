// Writing a 1080x1920 frame as PNG at several zlib levels and filter sets: the time of each and the
// file it makes ("bytes"). Every setting writes the same pixels. {6, adaptive} is libpng's default,
// what screenshots used before; the writer's default is the first row.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>

#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace {

std::string repoPath(const std::string& p) { return std::string(FP_SOURCE_DIR) + "/" + p; }

// A frame like a level's: the background, houses, walkers and a few drawn paths.
const fp::SurfacePtr& levelLikeFrame() {
  static const fp::SurfacePtr frame = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto r = fp::Renderer::createHeadless(1080, 1920);
    r->beginFrame({0, 0, 0, 1});
    std::string error;
    auto art = [&](const char* file) { return fp::Sprite::loadFile(repoPath(file), &error); };
    auto background = art("resources/Art/Level/background.svg");
    r->drawSprite(*background, fp::Affine2D::translation({540, 960}), {1080, 1920}, {0.5f, 0.5f});
    const char* houses[] = {"resources/Slicing/House/Blue 1.svg", "resources/Slicing/House/Green 1.svg",
                            "resources/Slicing/House/Pink 1.svg", "resources/Slicing/House/Yellow 1.svg"};
    for (int i = 0; i < 4; ++i)
      if (auto h = art(houses[i]))
        r->drawSprite(*h, fp::Affine2D::translation({150.0f + 260 * i, 1400}), {180, 180}, {0.5f, 0.5f});
    for (int i = 0; i < 4; ++i) {
      std::vector<fp::Vec2> path;
      for (int k = 0; k <= 40; ++k) path.push_back({150.0f + 260 * i + 60 * std::sin(k * 0.2f), 500.0f + 20 * k});
      r->drawPolyline(path, 24, 24, {0.2f + 0.2f * i, 0.4f, 0.8f - 0.2f * i, 1},
                      {0.2f + 0.2f * i, 0.4f, 0.8f - 0.2f * i, 1}, 8);
    }
    r->endFrame();
    const std::string path = std::filesystem::temp_directory_path() / "bench_png_frame.png";
    r->savePng(path);
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::filesystem::remove(path);
    return fp::render_detail::decodeImage(bytes, error);
  }();
  return frame;
}

void BM_WritePngFrame(benchmark::State& state) {
  const fp::render_detail::PngWriteOptions options{int(state.range(0)), int(state.range(1))};
  const std::string path = std::filesystem::temp_directory_path() / "bench_png_write.png";
  std::string error;
  for (auto _ : state)
    if (!fp::render_detail::writePng(*levelLikeFrame(), path, error, options)) state.SkipWithError(error.c_str());
  state.counters["bytes"] = double(std::filesystem::file_size(path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_WritePngFrame)
    ->ArgNames({"level", "filters"})
    ->Args({fp::render_detail::PngWriteOptions{}.zlibLevel, fp::render_detail::PngWriteOptions{}.filters})
    ->Args({6, 0})
    ->Args({1, 0})
    ->Args({1, PNG_FILTER_NONE})
    ->Args({1, PNG_FILTER_UP})
    ->Args({2, PNG_FILTER_SUB})
    ->Args({3, PNG_FILTER_SUB})
    ->Unit(benchmark::kMillisecond);

}  // namespace
