// The yardstick for the game's cold start to its first presented frame: the least a program can
// do to show a frame in a window like the game's (the same fitted portrait size, a window surface
// without a GL stack, one filled frame). It prints the moment it presented in the game's own
// words, so bench/window_startup.py reads both the same way. With --sdl-default it leaves the
// window surface to SDL's default, which on X11 backs it with an accelerated renderer (a software
// GL stack without a GPU), the way a program that does not ask gets it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include <SDL.h>

int main(int argc, char** argv) {
  const bool sdlDefault = argc > 1 && SDL_strcmp(argv[1], "--sdl-default") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Rect usable{0, 0, 1080, 1920};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const float scale = std::min({1.0f, 0.9f * usable.w / 1080, 0.9f * usable.h / 1920});
  SDL_Window* window = SDL_CreateWindow(
      "plain window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, static_cast<int>(std::lround(1080 * scale)),
      static_cast<int>(std::lround(1920 * scale)), SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
  if (!sdlDefault) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!screen) {
    std::fprintf(stderr, "plain_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 40, 90, 160));
  SDL_UpdateWindowSurface(window);
  const long long us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  std::fprintf(stderr, "[debug] window: first frame presented at %lld.%06lld s (unix time)\n", us / 1000000,
               us % 1000000);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
