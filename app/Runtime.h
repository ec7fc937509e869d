#pragma once
// The running game: the settings store opened, the engine built (app/EngineBuilder), the first
// scene loaded; then the window loop or the headless loop.
#include <chrono>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/EngineBuilder.h"
#include "platform/core/Engine.h"

namespace fp {
class SettingsStore;
}

namespace app {

class Runtime {
 public:
  explicit Runtime(Options options);
  ~Runtime();

  /// Builds the engine and loads the first scene; false (with *error set) if the game cannot start.
  bool start(std::string* error);
  /// Runs until the frame budget is spent (headless) or the window closes; returns the exit status.
  int run();
  /// One frame of the headless clock.
  void step();

  [[nodiscard]] fp::Engine& engine() { return *engine_; }
  [[nodiscard]] const Options& options() const { return options_; }
  /// start() failed on an option the content cannot serve (a level beyond the shipped ones): a usage error.
  [[nodiscard]] bool refusedOption() const { return refusedOption_; }
  [[nodiscard]] static constexpr float headlessFrameTime() { return fp::kFixedFrameTime; }

 private:
  [[nodiscard]] EngineConfig engineConfig(bool window) const;
  /// Starts loading the web library on a thread of its own (unless offline).
  void preloadWebLibrary();
  /// Everything of start() that needs no display: the store, the engine and the first scene.
  bool startWithoutWindow(bool window, std::string* error);
  bool loadFirstScene(std::string* error);
  bool saveScreenshot();
  int runWindow();
  void logFirstPresent() const;

  Options options_;
  std::unique_ptr<fp::SettingsStore> store_;
  std::unique_ptr<fp::Engine> engine_;
  bool windowed_ = false;
  bool refusedOption_ = false;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace app
