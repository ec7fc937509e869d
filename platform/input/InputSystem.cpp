/*
 * Drains SDL's event queue into Input's queue and then has Input apply it, in that order, so a
 * click pumped in a frame counts in that same frame. Mouse positions go through the renderer's
 * windowToLogical first, since Input works in screen pixels and SDL reports window ones. Without a
 * windowed render system no SDL call is made, and injected events alone take effect.
 */
#include "platform/input/InputSystem.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderSystem.h"

namespace fp {

void InputSystem::input(Engine& engine) {
  pumpWindowEvents(engine);
  Input::beginFrame();
}

void InputSystem::applySleepTimeout() {
  const bool keepAwake = Screen::sleepTimeout() == Screen::kNeverSleep;
  // The optional is empty at first, so the first windowed frame tells SDL either way; after that a
  // call is made just when the choice changes.
  if (screenSaverOff_ && *screenSaverOff_ == keepAwake) return;
  if (keepAwake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
  screenSaverOff_ = keepAwake;
}

void InputSystem::pumpWindowEvents(Engine& engine) {
  auto* rs = engine.system<RenderSystem>();
  if (!rs || !rs->isWindowed()) return;
  applySleepTimeout();
  const Renderer& r = rs->renderer();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Pumping goes on after a quit, so events behind it in the queue still reach Input.
        quit_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT)
          Input::injectPointerDown(r.windowToLogical({float(e.button.x), float(e.button.y)}));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          Input::injectPointerUp(r.windowToLogical({float(e.button.x), float(e.button.y)}));
        break;
      case SDL_KEYDOWN:
        // Escape stands in for a phone's back key; a held key's repeats are not new presses.
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)) Input::injectBack();
        break;
      case SDL_MOUSEMOTION:  // touches arrive as mouse events too (SDL's default touch-mouse mapping)
        Input::injectPointerMove(r.windowToLogical({float(e.motion.x), float(e.motion.y)}));
        break;
      case SDL_WINDOWEVENT:
        if (!focus_) break;
        // Nothing filters repeats: a minimise that also loses focus calls the handler twice with
        // false.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focus_(false);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focus_(true);
        break;
      default:
        break;
    }
  }
}

}  // namespace fp
