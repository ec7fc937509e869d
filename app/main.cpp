/*
 * Parses the command line, starts a Runtime and lets either the automation script or the runtime's
 * own loop decide the exit status.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Automation.h"
#include "app/CommandLine.h"
#include "app/ProcessMemory.h"
#include "app/Runtime.h"

int main(int argc, char** argv) {
  app::returnLargeBlocksWhenFreed();
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::parseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "%s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  app::Runtime runtime(parsed.options);
  std::string error;
  if (!runtime.start(&error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    // Status 2 means a usage error, as for a bad command line above; a start that fails otherwise
    // gives 1.
    return runtime.refusedOption() ? 2 : 1;
  }
  if (parsed.options.script) return app::runAutomation(runtime, *parsed.options.script);
  return runtime.run();
}
