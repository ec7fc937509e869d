#pragma once
// What the alternative line drawers share with the walkers' drawer: a line that grows under the
// pointer, is cut back where it would enter a collider, and resumes only where a straight way
// back to the cut point is clear. Each drawer decides where its input comes from, how it probes
// and what it records; the crossing rules live here once.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

namespace game {

class LineDrawer : public fp::Component {
 public:
  fp::Color lineColor{};
  std::shared_ptr<fp::Material> lineMaterial;
  fp::Handle<fp::SceneObject> parent;
  std::vector<fp::Vec2> listPoint;
  fp::Handle<fp::SceneObject> currentLine;
  fp::Handle<fp::LineRenderer> currentLineRenderer;
  bool stopHolding = false;
  bool first = true;
  fp::Handle<fp::SceneObject> firstpoint;

  template <class F>
  static void describe(F& f) {
    f.field("lineColor", &LineDrawer::lineColor)
        .field("lineMaterial", &LineDrawer::lineMaterial)
        .field("parent", &LineDrawer::parent);
  }

  [[nodiscard]] bool colliding() const { return collide; }      ///< The pointer is over a blocking collider.
  [[nodiscard]] bool clearView() const { return issame_exit; }  ///< The way back to the entry marker is clear.

 protected:
  struct LineLook {
    float width = 0.1f;
    int capVertices = 0;
  };

  /// Sets "_Color" of the line material, as every line drawer does on its first frame.
  void tintMaterial();
  /// A new "Line" under `parent` (world placement kept), points in its local space.
  void makeLine(const LineLook& look);
  /// The world point under the pointer on the main camera; false without a camera.
  [[nodiscard]] static bool pointerWorld(fp::Vec2& out);
  [[nodiscard]] bool alreadyListed(fp::Vec2 p) const;
  /// Appends p to the line while nothing blocks it.
  void grow(fp::Vec2 p);
  /// The probes run once the line has two points, or at once while a crossing left open by an
  /// earlier drag waits for a clear view: a line that cannot grow could otherwise never reopen.
  [[nodiscard]] bool probing() const { return listPoint.size() >= 2 || !first; }
  /// The pointer is over a blocking collider: open a crossing (cut the line back, leave an entry
  /// marker at the last good point) unless one is open already.
  void blocked(const std::string& colliderName);
  /// The pointer is over free ground: with a crossing open, look back from the pointer to the
  /// entry marker and let the line resume only when nothing is in the way.
  void free(fp::Vec2 p, bool logExit);
  /// The clear-way ray from the probe back to the entry marker; a hit means blocked.
  virtual fp::RaycastHit2D check(fp::SceneObject* probe) = 0;
  /// The straight ray from the probe to the entry marker over `layers` (empty without a marker).
  [[nodiscard]] std::vector<fp::RaycastHit2D> rayBack(fp::SceneObject* probe, int layers) const;
  fp::SceneObject* makeMarker(const char* name, fp::Vec2 at, fp::SceneObject* under);

  bool collide = false;
  bool issame_exit = true;
};

/// +infinity when `points` is empty, else the distance from its last entry to `point`.
[[nodiscard]] float distanceFromLast(const std::vector<fp::Vec2>& points, fp::Vec2 point);
/// A squared length below 1e-10 counts as the origin, which is never recorded.
[[nodiscard]] inline bool isOrigin(fp::Vec2 q) { return q.sqrLength() < 1e-10f; }

}  // namespace game
