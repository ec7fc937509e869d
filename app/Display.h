#pragma once
// Whether a window can open here, and what to tell a player when it cannot.
#include <string>

namespace app {

/// True when the environment names a display (X11, Wayland) or an SDL video driver.
[[nodiscard]] bool hasDisplay();
/// The message for a window that cannot open: why, and how to run headless instead.
[[nodiscard]] std::string noDisplayMessage(const std::string& why);

}  // namespace app
