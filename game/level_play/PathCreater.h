#pragma once
// A walker's path drawer: creates the walker on its first frame, turns the player's drag into a
// line and a path that never crosses a collider and ends at the walker's own house, and hands
// pre-drawn routes to walkers that follow one.
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerDragHandler.h"
#include "platform/ui/PointerUpHandler.h"

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

namespace game {

class Character;
class Level;

class PathCreater : public fp::Component,
                    public fp::PointerDownHandler,
                    public fp::PointerDragHandler,
                    public fp::PointerUpHandler {
 public:
  fp::Handle<game::Level> Level;
  fp::Handle<fp::SceneObject> Indicate;
  bool can_Draw = false;
  bool Ready_Move = false;
  bool CanDraw_Objects = false;
  std::vector<fp::Handle<fp::SceneObject>> points;
  std::vector<fp::Handle<fp::SceneObject>> IOS_points;
  fp::Handle<game::Character> Character;
  int PlayerID = 0;
  fp::Color lineColor{};
  float width = 0.3f;
  std::shared_ptr<fp::Material> lineMaterial;
  fp::Handle<fp::SceneObject> parent;
  fp::Handle<fp::SceneObject> IOSparent;
  std::vector<fp::Vec2> listPoint;
  static constexpr int kPathRoom = 512;  ///< Points a path has room for before it grows (a long drag).
  fp::Handle<fp::SceneObject> currentLine;
  fp::Handle<fp::LineRenderer> currentLineRenderer;
  bool stopHolding = false;
  bool allowDrawing = true;
  bool first = true;
  fp::Handle<fp::SceneObject> firstpoint;

  template <class F>
  static void describe(F& f) {
    f.field("Level", &PathCreater::Level)
        .field("Indicate", &PathCreater::Indicate)
        .field("can_Draw", &PathCreater::can_Draw)
        .field("Ready_Move", &PathCreater::Ready_Move)
        .field("CanDraw_Objects", &PathCreater::CanDraw_Objects)
        .field("points", &PathCreater::points)
        .field("IOS_points", &PathCreater::IOS_points)
        .field("PlayerID", &PathCreater::PlayerID)
        .field("lineColor", &PathCreater::lineColor)
        .field("width", &PathCreater::width)
        .field("lineMaterial", &PathCreater::lineMaterial)
        .field("parent", &PathCreater::parent)
        .field("IOSparent", &PathCreater::IOSparent);
  }

  /// +infinity when the walker has no path point yet, else the distance from its last one.
  [[nodiscard]] float DistanceToLastPoint(fp::Vec2 point) const;
  /// The thinning rule: a point joins the walker's path only if it lies more than 0.2 from the last
  /// one (any distance when there is none) and is not the origin (0, 0).
  [[nodiscard]] static bool keepsPoint(float distanceToLast, fp::Vec2 q) { return distanceToLast > 0.2f && q.sqrLength() >= 1e-10f; }

  void onPointerDown(const fp::PointerEventData& e) override;
  void onDrag(const fp::PointerEventData& e) override;
  void onPointerUp(const fp::PointerEventData& e) override;
  /// Puts the path-ready marker on the drawn line, a short way from its start.
  void placeIndicator();

  [[nodiscard]] bool colliding() const { return collide; }
  [[nodiscard]] bool clearView() const { return issame_exit; }

 private:
  void start() override;
  void Ready();
  void CreateLine(fp::Vec2 mousePosition);
  fp::RaycastHit2D check(fp::SceneObject* hit2);
  [[nodiscard]] bool walkerBusy() const;
  fp::SceneObject* makeMarker(const char* name, fp::Vec2 at, fp::SceneObject* under);

  bool collide = false;
  bool issame_exit = true;
};

}  // namespace game
