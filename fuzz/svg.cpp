// SVG art as the renderer loads it: parsed, then rasterised at a small size.
#include "FuzzSupport.h"
#include "platform/render/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto sprite = fp::Sprite::fromSvgData(fuzz::text(data, size), "fuzz.svg", &error);
  if (sprite) (void)sprite->rasterise(24, 24);
  return 0;
}
