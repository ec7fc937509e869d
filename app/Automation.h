#pragma once
// The automation runner: a script of JSON lines drives a headless game and answers in JSON lines.
#include <string>

namespace app {

class Runtime;

/// Runs the script at `path` ("-" = standard input) against a started runtime; returns the exit status.
int runAutomation(Runtime& runtime, const std::string& path);

}  // namespace app
