// A headless 1080 x 1920 frame of 200 images, 10 lines and 20 texts on a camera canvas, through
// the components, the UI layout pass and the render system; against a bare clear and present.
// Report the medians: --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteAsset.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

void BM_BareClearAndPresent(benchmark::State& state) {
  // The final 0 keeps a driver already chosen in the environment. It has to be set before the
  // renderer is created.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto r = fp::Renderer::createHeadless(1080, 1920);
  for (auto _ : state) {
    r->beginFrame({0.2f, 0.3f, 0.4f, 1});
    r->endFrame();
    benchmark::DoNotOptimize(r->readPixel(0, 0));
  }
}
BENCHMARK(BM_BareClearAndPresent)->Unit(benchmark::kMillisecond);

// Builds the whole scene first and times only runFrame, so creating objects, loading sprites and
// the two warm-up frames are not in the figure. The engine takes ownership of the systems; rs is a
// plain pointer kept to read the draw count at the end.
void BM_UiFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  fp::Screen::setProfile(*fp::ScreenProfile::byName("1080x1920"));
  fp::Engine engine;
  engine.addSystem(std::make_unique<fp::InputSystem>());
  engine.addSystem(std::make_unique<fp::UiSystem>());
  auto* rs = engine.addSystem(fp::RenderSystem::create(fp::RenderSystem::Mode::Headless, 1080, 1920));
  auto* camObj = engine.createObject("Main Camera");
  camObj->setTag("MainCamera");
  auto* cam = camObj->addComponent<fp::Camera>();
  cam->orthographicSize = 9.6f;
  auto* root = engine.createObject("Canvas");
  root->addComponent<fp::CanvasScaler>();
  auto* canvas = root->addComponent<fp::Canvas>();
  canvas->renderMode = fp::RenderMode::ScreenSpaceCamera;
  canvas->setWorldCamera(cam);
  std::string error;
  const char* art[] = {"Art/UI/star", "Art/UI/button", "Art/UI/hint", "Art/UI/lock", "Art/UI/close"};
  std::shared_ptr<fp::Sprite> sprites[5];
  // Five sprites serve all 200 images, 40 images to each, so the frame mostly repeats art it has
  // already drawn.
  for (int i = 0; i < 5; ++i) sprites[i] = fp::loadSpriteAsset(engine.resources(), art[i], error);
  for (int i = 0; i < 200; ++i) {
    auto* o = engine.createObject("img", root);
    auto* rt = o->addComponent<fp::RectTransform>();
    rt->setSizeDelta({120, 80});
    // Ten columns 100 apart and twenty rows 90 apart, the row coming from integer division. Image
    // 37 is column 7, row 3, at (250, -590). The 120-wide images are wider than the column step,
    // so neighbours in a row overlap by 20.
    rt->setAnchoredPosition({float(i % 10) * 100 - 450, float(i / 10) * 90 - 860});
    o->addComponent<fp::Image>()->sprite = sprites[i % 5];
  }
  for (int i = 0; i < 20; ++i) {
    auto* o = engine.createObject("txt", root);
    auto* rt = o->addComponent<fp::RectTransform>();
    rt->setSizeDelta({400, 60});
    // Two columns at -250 and 250, with ten rows running from -700 to 650; text 5 lands at (250,
    // -400).
    rt->setAnchoredPosition({float(i % 2) * 500 - 250, float(i / 2) * 150 - 700});
    auto* t = o->addComponent<fp::Text>();
    // The number makes each of the 20 strings different, so no two texts share the same content.
    t->text = "Level " + std::to_string(i + 1);
    t->fontSize = 48;
  }
  auto material = fp::Material::create({0.24f, 0.7f, 0.44f, 1});
  for (int i = 0; i < 10; ++i) {
    // Unlike the images and texts, the lines are created without the canvas root as parent, so
    // they are not part of its layout.
    auto* l = engine.createObject("line")->addComponent<fp::LineRenderer>();
    // Twenty points run from x = -4 to 3.6, with every odd point raised by 0.3. The zigzag gives
    // each line a bend at every inner point instead of one straight run.
    for (int k = 0; k < 20; ++k) l->positions.push_back({float(k) * 0.4f - 4, float(i) * 1.5f - 7 + (k % 2) * 0.3f});
    l->startWidth = l->endWidth = 0.25f;
    l->numCapVertices = 90;
    l->sortingOrder = 3;
    l->sharedMaterial = material;
  }
  engine.runFrames(2);  // warm the raster caches
  for (auto _ : state) engine.runFrame(1.0f / 60);
  // Read after the loop, so it reports the drawables of the last frame only.
  state.counters["drawables"] = rs->drawnLastFrame();
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMillisecond);

}  // namespace
