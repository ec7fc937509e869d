// A rendered 1080x1920 gameplay frame with the small banner on screen against the same frame
// without it (the banner is one opaque raster over the level). The second argument 1 draws
// every frame whole (no dirty regions), which leaves only the cut-out of the background under
// the banner to keep the two frames alike.
#include <benchmark/benchmark.h>

#include <string>

#include "game/advertising/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Sdk.h"
#include "support/GameWorld.h"

namespace {

fp::test::GameWorld& world() {
  static fp::test::GameWorld* w = [] {
    fp::log::setPrintLevel(fp::LogLevel::Error);
    fp::Device::setReachabilityOverride(true);
    app::HeadlessGame::Options o;
    o.render = true;
    o.advertising = true;
    auto* g = new fp::test::GameWorld(o);
    fp::sdk::SdkConfig c;
    c.ads.initLatency = 0.05;
    c.ads.defaultUnit.latency = 0.05;
    fp::sdk::Sdk::install(c);
    g->startLevel(3);
    g->seconds(2);  // the manager starts, initialises and loads every banner
    return g;
  }();
  return *w;
}

void BM_GameplayFrame(benchmark::State& state) {
  const bool banner = state.range(0) != 0, whole = state.range(1) != 0;
  fp::test::GameWorld& w = world();
  game::AdsManager* m = game::AdsManager::Instance;
  if (!m) {
    state.SkipWithError("no ad manager");
    return;
  }
  m->Hide_BannerAd2();
  if (banner)
    m->Show_BannerAd1();
  else
    m->Hide_BannerAd1();
  auto* render = w.engine().system<fp::RenderSystem>();
  if (!render) {
    state.SkipWithError("no renderer");
    return;
  }
  render->setDrawOnDemand(false);  // every frame is drawn, as in the window
  render->renderer().setDirtyRegions(!whole);
  w.frames(3);                     // warm the raster caches
  if (fp::sdk::Sdk::ads().bannersOnScreen().size() != (banner ? 1u : 0u)) {
    state.SkipWithError("the banner is not as asked");
    return;
  }
  const long drawnBefore = render->framesDrawn();
  for (auto _ : state) w.engine().runFrame(fp::kFixedFrameTime);
  if (render->framesDrawn() - drawnBefore != long(state.iterations())) state.SkipWithError("frames were not drawn");
  state.counters["drawn_pixels"] = double(render->renderer().frameStats().dirtyPixels);
  state.counters["hidden_pixels"] = double(render->renderer().frameStats().hiddenPixels);
  render->renderer().setDirtyRegions(true);
  state.SetLabel(std::string(banner ? "with the small banner" : "without a banner") + (whole ? ", whole frames" : ""));
}
BENCHMARK(BM_GameplayFrame)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
