#pragma once
// Keeps a panel that runs the screen's height a fixed distance inside the safe area's top and
// bottom edges rather than the screen's (its anchors span its parent's height, which is the screen): on a screen with a notch or a gesture bar the panel moves
// in with them, clear of what sits along the safe area's edge (the top bar's counters).
#include "platform/core/Component.h"

namespace game {

class SafeInset : public fp::Component {
 public:
  float top = 0;     ///< Canvas units between the safe area's top edge and the panel's.
  float bottom = 0;  ///< Canvas units between the safe area's bottom edge and the panel's.

  template <class F>
  static void describe(F& f) {
    f.field("top", &SafeInset::top).field("bottom", &SafeInset::bottom);
  }

  /// Sets the panel's vertical edges from the current safe area (anchors and pivot are kept).
  void refresh();

 private:
  void awake() override { refresh(); }
  void update() override { refresh(); }
};

}  // namespace game
