#pragma once
// The automation runner: a script of JSON lines drives a headless game and answers in JSON lines.
#include <iosfwd>
#include <string>

namespace app {

class Runtime;

/// Runs the script at `path` ("-" = standard input) against a started runtime; returns the exit status.
int runAutomation(Runtime& runtime, const std::string& path);

/// Caps for a runner fed by a program rather than a person (the fuzzer): frames per command.
struct AutomationLimits {
  long long maxFrames = 1'000'000;
  bool files = true;  ///< false: commands that write files (screenshot) are refused
};
/// Runs script lines read from `in`, answering on `answers`.
int runAutomation(Runtime& runtime, std::istream& in, std::ostream& answers, const AutomationLimits& limits = {});

}  // namespace app
