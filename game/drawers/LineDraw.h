#pragma once
// The plainest polled line drawer: a thin line that keeps clear of colliders and records nothing.
#include "game/drawers/PolledLineDrawer.h"

namespace game {

class LineDraw : public PolledLineDrawer {
 public:
  bool completed = false;  // set by nothing; kept for authored data

  template <class F>
  static void describe(F& f) {
    PolledLineDrawer::describe(f);
    f.field("completed", &LineDraw::completed);
  }

 private:
  [[nodiscard]] Style style() const override { return {.look = {.width = 0.1f, .capVertices = 0}, .logsExit = true}; }
  fp::RaycastHit2D check(fp::SceneObject* probe) override;
};

}  // namespace game
