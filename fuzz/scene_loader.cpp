// Scene and template files: parsed, and what parses is built and woken in an engine without
// drawing. Templates named inside resolve against the shipped content.
#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Prototype.h"
#include "platform/core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietOnce();
  fp::log::setPrintLevel(fp::LogLevel::Error);
  fp::Engine engine;
  std::vector<std::string> errors;
  auto proto = fp::Prototype::parseText(fuzz::text(data, size), "fuzz.json", engine.resources(), errors);
  if (!proto) return 0;
  if (proto->roots().size() == 1) proto->instantiate(engine);
  else proto->instantiateAll(engine);
  engine.runFrames(2, 1.0f / 60);
  return 0;
}
