// A stand-in library whose set-up takes a while, for tests that load libraries on another thread.
// With FP_SLOW_START_MARKER naming a file, its constructor first registers an exit handler (as
// real libraries' set-ups do), then sleeps, then appends "constructed" to the file; the handler
// appends "exit-handler". The file's lines tell a test whether the process waited for the set-up
// and whether it did so before the library's own exit handler ran.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {
void note(const char* what) {
  if (const char* marker = std::getenv("FP_SLOW_START_MARKER")) std::ofstream(marker, std::ios::app) << what << '\n';
}

struct SlowStart {
  SlowStart() {
    if (!std::getenv("FP_SLOW_START_MARKER")) return;
    std::atexit([] { note("exit-handler"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    note("constructed");
  }
} slowStart;
}  // namespace
