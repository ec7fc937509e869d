#include "app/Automation.h"

#include <cstdio>

#include "app/Runtime.h"

namespace app {

int runAutomation(Runtime& runtime, const std::string& path) {
  (void)runtime;
  std::fprintf(stderr, "fourpaths: automation scripts are not supported in this build (%s)\n", path.c_str());
  return 2;
}

}  // namespace app
