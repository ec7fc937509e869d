#pragma once
// The primary pointer (mouse or first touch) in screen pixels, bottom-left origin, y up.
// Window events and injected ones are queued and take effect at the next frame's input phase.
#include <vector>

#include "platform/core/Math.h"

namespace fp {

/// One pointer change, in the order it happened.
struct PointerEvent {
  enum class Kind { Down, Move, Up };
  Kind kind = Kind::Move;  ///< What happened.
  Vec2 position;           ///< Screen pixels.
};

class Input {
 public:
  [[nodiscard]] static Vec2 pointerPosition();  ///< Last known pointer position.
  [[nodiscard]] static bool pointerDown();      ///< Went down this frame.
  [[nodiscard]] static bool pointerHeld();      ///< Is down now.
  [[nodiscard]] static bool pointerUp();        ///< Went up this frame.
  /// This frame's pointer changes in order (a down and an up in one frame are both here).
  [[nodiscard]] static const std::vector<PointerEvent>& events();

  static void injectPointerDown(Vec2 px);  ///< Queues a press at px.
  static void injectPointerMove(Vec2 px);  ///< Queues a move to px.
  static void injectPointerUp(Vec2 px);    ///< Queues a release at px.

  /// The device's back key (Escape on the desktop) went down this frame.
  [[nodiscard]] static bool backPressed();
  /// Queues a press of the back key.
  static void injectBack();

  /// Applies the queued changes; called once per frame by the input system.
  static void beginFrame();
  /// Forgets every state and queued change (tests, scene resets).
  static void reset();
};

}  // namespace fp
