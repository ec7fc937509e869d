#pragma once
// A drawer on a UI object that fills a walker's path from a surface probe: points are taken only
// where the probe finds ground, colliders on layer 6 are free ground, an object with the drawer's
// own tag ends the drag, and the walker is never told that its path is complete.
#include <vector>

#include "game/drawers/LineDrawer.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerDragHandler.h"
#include "platform/ui/PointerUpHandler.h"

namespace game {

class Character;

class DrawPath : public LineDrawer,
                 public fp::PointerDownHandler,
                 public fp::PointerDragHandler,
                 public fp::PointerUpHandler {
 public:
  static constexpr int kFreeGroundLayer = 6;

  bool can_Draw = false;
  int Layer1 = 0;
  int Layer2 = 0;   // read by nothing; kept so authored data that sets it loads
  float speed = 0;  // read by nothing; kept so authored data that sets it loads
  fp::Handle<game::Character> Character;
  fp::Handle<fp::SceneObject> Indicator;
  float width = 0.3f;

  template <class F>
  static void describe(F& f) {
    LineDrawer::describe(f);
    f.field("can_Draw", &DrawPath::can_Draw)
        .field("Layer1", &DrawPath::Layer1)
        .field("Layer2", &DrawPath::Layer2)
        .field("speed", &DrawPath::speed)
        .field("Character", &DrawPath::Character)
        .field("Indicator", &DrawPath::Indicator)
        .field("width", &DrawPath::width);
  }

  /// +infinity when the walker has no path point yet, else the distance from its last one.
  [[nodiscard]] float DistanceToLastPoint(fp::Vec2 point) const;

  void onPointerDown(const fp::PointerEventData& e) override;
  void onDrag(const fp::PointerEventData& e) override;
  void onPointerUp(const fp::PointerEventData& e) override;

 private:
  void start() override;
  fp::RaycastHit2D check(fp::SceneObject* probe) override;
  void record(const fp::RaycastHit2D& surface);
};

}  // namespace game
