// A stand-in library whose set-up takes a while, for tests that load libraries on another thread:
// its constructor sleeps, then writes "constructed" to the file named by FP_SLOW_START_MARKER, so
// a test can tell whether the process waited for the set-up before it ended.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {
struct SlowStart {
  SlowStart() {
    const char* marker = std::getenv("FP_SLOW_START_MARKER");
    if (!marker) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(marker) << "constructed";
  }
} slowStart;
}  // namespace
