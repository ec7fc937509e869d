#pragma once
// Keeps a panel inside the screen's safe area (clear of notches, rounded corners and gesture bars).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace game {

class SafeArea : public fp::Component {
 public:
  fp::Rect safe;       ///< The safe area last read, in pixels.
  fp::Vec2 minAnchor;  ///< Lower-left anchor, as a fraction of the screen.
  fp::Vec2 maxAnchor;  ///< Upper-right anchor, as a fraction of the screen.

  template <class F>
  static void describe(F&) {}

  /// Reads the safe area and sets the panel's anchors to it.
  void refresh();

 private:
  void awake() override { refresh(); }
  void update() override { refresh(); }
};

}  // namespace game
