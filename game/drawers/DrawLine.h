#pragma once
// A polled line drawer that records its own walk points (kept more than 0.2 apart) and, on
// release, moves its `Player` body along them one segment at a time, at 0.25 s per world unit.
#include <vector>

#include "game/drawers/PolledLineDrawer.h"
#include "platform/tween/Tween.h"

namespace game {

class DrawLine : public PolledLineDrawer {
 public:
  int Layers = 0;
  fp::Handle<fp::SceneObject> Player;
  std::vector<fp::Vec2> points;
  int count = 0;

  template <class F>
  static void describe(F& f) {
    PolledLineDrawer::describe(f);
    f.field("Layers", &DrawLine::Layers).field("Player", &DrawLine::Player);
  }

  /// Walks `Player` to the next recorded point, or, past the last one, to the end of the line.
  void Move_Player();
  /// +infinity when `points` is empty, else the distance from its last entry.
  [[nodiscard]] float DistanceToLastPoint(fp::Vec2 point) const;

 private:
  [[nodiscard]] Style style() const override { return {.look = {.width = 0.2f, .capVertices = 90}}; }
  void recordPoint() override;
  void released() override;
  fp::RaycastHit2D check(fp::SceneObject* probe) override;
  [[nodiscard]] float CaluculateTime(fp::Vec2 point1, fp::Vec2 point2) const;

  fp::TweenRef walk_;
};

}  // namespace game
