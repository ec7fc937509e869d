// Automation script lines against one headless game: every line is parsed and run; frames per
// command are capped and no command may write a file.
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "FuzzSupport.h"
#include "app/Automation.h"
#include "app/Runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::quietOnce();
  static app::Runtime* runtime = [] {
    app::Options o;
    o.headless = true;
    o.screen = "480x800";  // drawn every frame: a small screen keeps the runs quick
    o.dataDir = (fuzz::scratchFolder() / ("fp-fuzz-automation-" + std::to_string(getpid()))).string();
    o.level = 1;
    auto* rt = new app::Runtime(o);
    std::string error;
    if (!rt->start(&error)) abort();
    fp::log::setPrintLevel(fp::LogLevel::Error);
    return rt;
  }();
  std::istringstream in(fuzz::text(data, size));
  std::ostringstream out;
  app::AutomationLimits limits;
  limits.maxFrames = 2;
  limits.files = false;
  app::runAutomation(*runtime, in, out, limits);
  return 0;
}
