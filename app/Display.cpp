/*
 * Looks in the environment for signs of a display, where a variable that is set but empty counts
 * as missing, and words the message shown when no window can open.
 */
#include "app/Display.h"

#include <cstdlib>

namespace app {

bool hasDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* s = std::getenv(v); s && *s) return true;
  return false;
}

std::string noDisplayMessage(const std::string& why) {
  return "fourpaths: cannot open the game's window: " + why +
         "\nRun it headless instead, for example:\n"
         "  ./play --headless --frames 600 --level 1 --screenshot shot.png\n"
         "or drive it with an automation script (see docs/automation.md):\n"
         "  ./play --script play.jsonl --level 1";
}

}  // namespace app
