/*
 * Collects injected pointer and back events in a queue and turns them into per-frame state.
 * beginFrame moves the queue into the current frame and replays it in order; the getters then read
 * that result until the next call.
 */
#include "platform/input/Input.h"

#include <utility>

namespace fp {

namespace {
struct State {
  Vec2 position;
  bool down = false, held = false, up = false;
  bool back = false, backQueued = false;
  std::vector<PointerEvent> queued, frame;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

Vec2 Input::pointerPosition() { return state().position; }
bool Input::pointerDown() { return state().down; }
bool Input::pointerHeld() { return state().held; }
bool Input::pointerUp() { return state().up; }
const std::vector<PointerEvent>& Input::events() { return state().frame; }

void Input::injectPointerDown(Vec2 px) { state().queued.push_back({PointerEvent::Kind::Down, px}); }
void Input::injectPointerMove(Vec2 px) { state().queued.push_back({PointerEvent::Kind::Move, px}); }
void Input::injectPointerUp(Vec2 px) { state().queued.push_back({PointerEvent::Kind::Up, px}); }

bool Input::backPressed() { return state().back; }
void Input::injectBack() { state().backQueued = true; }

void Input::beginFrame() {
  State& s = state();
  s.down = s.up = false;
  // A back press lasts one frame, and several queued in one frame count as one.
  s.back = std::exchange(s.backQueued, false);
  s.frame.clear();
  // Swapping empties the queue and reuses both buffers; events injected from now on wait for the
  // next frame.
  s.frame.swap(s.queued);
  for (const PointerEvent& e : s.frame) {
    s.position = e.position;
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        // A press and release within one frame leave down and up both true and held false, so a
        // quick tap is still seen.
        s.down = s.held = true;
        break;
      case PointerEvent::Kind::Up:
        s.up = true;
        s.held = false;
        break;
      case PointerEvent::Kind::Move:
        break;
    }
  }
}

void Input::reset() { state() = State{}; }

}  // namespace fp
