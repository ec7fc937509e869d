// The window's start-up order: the display connects on a worker thread while the game builds its
// engine and first scene, so nothing on the main thread may call SDL's video, event or init
// functions until that connection is awaited. The SDL functions the game calls into that state
// are interposed here (defined in this test program, they take the place of the library's for
// the game's own calls) and every call is noted with the thread and the moment it was made.
#include <SDL.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Runtime.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowPresenter.h"

namespace {

struct Probe {
  std::mutex lock;
  std::thread::id mainThread;
  bool watching = false;
  std::vector<std::string> early;     // main thread, while the connection was pending
  std::vector<std::string> later;     // main thread, after it was awaited
  std::vector<std::string> offMain;   // any other thread

  void note(const char* name) {
    std::lock_guard<std::mutex> hold(lock);
    if (!watching) return;
    if (std::this_thread::get_id() != mainThread) offMain.emplace_back(name);
    else if (fp::WindowPresenter::connectionPending()) early.emplace_back(name);
    else later.emplace_back(name);
  }
  void stop() {
    std::lock_guard<std::mutex> hold(lock);
    watching = false;
  }
  void watch() {
    std::lock_guard<std::mutex> hold(lock);
    mainThread = std::this_thread::get_id();
    early.clear();
    later.clear();
    offMain.clear();
    watching = true;
  }
  int count(const std::vector<std::string>& calls, const char* name) {
    std::lock_guard<std::mutex> hold(lock);
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
  }
};

Probe& probe() {
  static Probe* p = new Probe;  // never destroyed: SDL may still be called while statics go
  return *p;
}

template <class F>
F realFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Each one notes the call and hands it on to SDL's own function.
#define FP_INTERPOSE(ret, name, params, args)                                   \
  extern "C" ret name params {                                                  \
    probe().note(#name);                                                        \
    static const auto real = realFunction<decltype(&name)>(#name);              \
    return real args;                                                           \
  }

FP_INTERPOSE(Uint32, SDL_WasInit, (Uint32 flags), (flags))
FP_INTERPOSE(int, SDL_InitSubSystem, (Uint32 flags), (flags))
FP_INTERPOSE(void, SDL_QuitSubSystem, (Uint32 flags), (flags))
FP_INTERPOSE(SDL_bool, SDL_IsScreenSaverEnabled, (void), ())
FP_INTERPOSE(void, SDL_EnableScreenSaver, (void), ())
FP_INTERPOSE(void, SDL_DisableScreenSaver, (void), ())
FP_INTERPOSE(int, SDL_PollEvent, (SDL_Event * event), (event))
FP_INTERPOSE(void, SDL_PumpEvents, (void), ())
FP_INTERPOSE(void, SDL_AddEventWatch, (SDL_EventFilter filter, void* user), (filter, user))
FP_INTERPOSE(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
FP_INTERPOSE(int, SDL_GetNumVideoDisplays, (void), ())
FP_INTERPOSE(int, SDL_GetDisplayBounds, (int display, SDL_Rect* rect), (display, rect))
FP_INTERPOSE(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect))
FP_INTERPOSE(int, SDL_GetCurrentDisplayMode, (int display, SDL_DisplayMode* mode), (display, mode))
FP_INTERPOSE(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
             (title, x, y, w, h, flags))
FP_INTERPOSE(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))
FP_INTERPOSE(int, SDL_GetWindowDisplayIndex, (SDL_Window * window), (window))
FP_INTERPOSE(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags))

namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

app::Options windowOptions(const char* name) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window without a real display
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // and a sound device that opens at once
  app::Options options;
  options.frames = 3;
  options.screen = "480x800";
  options.online = false;
  const auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  options.dataDir = dir.string();
  return options;
}

// The whole shipped start-up (its first scene sets the sleep time-out too): the main thread makes
// no such call before the connection is awaited, and the window still opens after it.
TEST(StartOrder, NoSdlVideoCallOnTheMainThreadWhileTheDisplayConnects) {
  Probe& p = probe();
  p.watch();
  app::Runtime runtime(windowOptions("fourpaths-start-order"));
  std::string error;
  ASSERT_TRUE(runtime.start(&error)) << error;
  p.stop();
  EXPECT_THAT(p.early, IsEmpty()) << "SDL called on the main thread before the display connection was awaited";
  // The probe sees the game's calls: the connection on its worker, the window on the main thread.
  EXPECT_THAT(p.offMain, Contains("SDL_InitSubSystem"));
  EXPECT_THAT(p.later, Contains("SDL_CreateWindow"));
  auto* render = runtime.engine().system<fp::RenderSystem>();
  ASSERT_NE(render, nullptr);
  EXPECT_TRUE(render->isWindowed());
}

// The sleep time-out is only noted by Screen; the input system shows it to SDL in the next frame
// with a window, once per change and not every frame.
TEST(StartOrder, TheSleepTimeOutReachesSdlInTheNextWindowFrame) {
  app::Runtime runtime(windowOptions("fourpaths-start-sleep"));
  std::string error;
  ASSERT_TRUE(runtime.start(&error)) << error;
  Probe& p = probe();
  p.watch();
  struct Step {
    int timeout;
    bool screenSaver;     // SDL's state after the frame
    int disables, enables;  // calls so far in this test
  };
  const Step steps[] = {
      {fp::Screen::kNeverSleep, false, 1, 0},     // the game keeps the screen on from its first frame
      {fp::Screen::kNeverSleep, false, 1, 0},     // unchanged: SDL is not told again
      {fp::Screen::kSystemSetting, true, 1, 1},   // the system decides again
      {fp::Screen::kNeverSleep, false, 2, 1},
  };
  auto saverCalls = [&p] { return p.count(p.later, "SDL_DisableScreenSaver") + p.count(p.later, "SDL_EnableScreenSaver"); };
  for (const Step& s : steps) {
    const int before = saverCalls();
    fp::Screen::setSleepTimeout(s.timeout);
    EXPECT_EQ(saverCalls(), before) << "setSleepTimeout called SDL itself";
    runtime.engine().runFrame(app::Runtime::headlessFrameTime());
    EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, s.screenSaver) << "time-out " << s.timeout;
    EXPECT_EQ(p.count(p.later, "SDL_DisableScreenSaver"), s.disables) << "time-out " << s.timeout;
    EXPECT_EQ(p.count(p.later, "SDL_EnableScreenSaver"), s.enables) << "time-out " << s.timeout;
  }
  p.stop();
}

}  // namespace
