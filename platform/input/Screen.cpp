#include "platform/input/Screen.h"

#include "platform/render/Camera.h"

namespace fp {

namespace {
ScreenProfile g_profile;
int g_sleep = Screen::kSystemSetting;
}  // namespace

void Screen::setProfile(const ScreenProfile& p) {
  g_profile = p;
  Camera::setScreenPixels(p.width, p.height);
}

const ScreenProfile& Screen::profile() { return g_profile; }
int Screen::width() { return g_profile.width; }
int Screen::height() { return g_profile.height; }
Rect Screen::safeArea() { return g_profile.safeArea; }
float Screen::dpi() { return g_profile.dpi; }

// Only noted here: the input system applies it on the main thread in its next frame with a
// window, so no SDL call is made while the display may still be connecting on another thread.
void Screen::setSleepTimeout(int t) { g_sleep = t; }

int Screen::sleepTimeout() { return g_sleep; }

}  // namespace fp
