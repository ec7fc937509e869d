#pragma once
// The input phase: in window mode it pumps SDL events into Input (mouse; touches arrive as
// mouse events) and notes a quit request; then Input applies this frame's changes.
#include <functional>
#include <optional>

#include "platform/core/System.h"

namespace fp {

class InputSystem : public System {
 public:
  void input(Engine& engine) override;
  /// True once the window was closed (or the app asked to quit).
  [[nodiscard]] bool quitRequested() const { return quit_; }
  void requestQuit() { quit_ = true; }  ///< Asks the main loop to end.
  /// Told when the window is minimised or loses focus (false) and when it is back (true).
  void setWindowFocusHandler(std::function<void(bool foreground)> h) { focus_ = std::move(h); }

 private:
  void pumpWindowEvents(Engine& engine);
  /// Shows the screen's sleep time-out to SDL when it differs from what was shown last.
  void applySleepTimeout();
  bool quit_ = false;
  std::optional<bool> screenSaverOff_;  // what SDL was last told; none until the first window frame
  std::function<void(bool)> focus_;
};

}  // namespace fp
