// A level file placed in a running game with every system but drawing, then played: the first
// bytes steer a finger across the screen while the frames run.
#include <cstring>

#include "FuzzSupport.h"
#include "app/EngineBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/storage/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietOnce();
  if (size < 8) return 0;
  static auto store = fp::SettingsStore::openInMemory();
  fp::SettingsStore::setCurrent(store.get());
  fp::Input::reset();
  app::EngineConfig cfg;
  cfg.render = false;
  cfg.settings = store.get();
  cfg.advertising = false;
  std::string err;
  std::unique_ptr<fp::Engine> built = app::buildEngine(cfg, &err);
  if (!built) return 0;
  fp::Engine& engine = *built;
  std::vector<std::string> errors;
  auto proto = fp::Prototype::parseText(fuzz::text(data + 8, size - 8), "level.json", engine.resources(), errors);
  if (!proto) return 0;
  if (proto->roots().size() == 1) proto->instantiate(engine);
  else proto->instantiateAll(engine);
  // Eight bytes: two points of a drag in 1080 x 1920 pixels.
  auto px = [&](int i, float scale) { return float(data[i]) / 255.0f * scale; };
  fp::Input::injectPointerDown({px(0, 1080), px(1, 1920)});
  engine.runFrames(3, 1.0f / 60);
  for (int step = 1; step <= 8; ++step) {
    float t = float(step) / 8;
    fp::Input::injectPointerMove({px(0, 1080) + t * (px(2, 1080) - px(0, 1080)), px(1, 1920) + t * (px(3, 1920) - px(1, 1920))});
    engine.runFrames(1, 1.0f / 60);
  }
  fp::Input::injectPointerUp({px(2, 1080), px(3, 1920)});
  engine.runFrames(30 + data[4] % 60, 1.0f / 60);
  return 0;
}
