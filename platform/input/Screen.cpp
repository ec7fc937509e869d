#include "platform/input/Screen.h"

#include <SDL.h>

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

void Screen::setSleepTimeout(int t) {
  g_sleep = t;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // applied by the input system once a window exists
  if (t == kNeverSleep) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

int Screen::sleepTimeout() { return g_sleep; }

}  // namespace fp
