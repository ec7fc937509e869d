#pragma once
// A line drawer that reads the primary button every frame instead of receiving pointer events, so
// it draws wherever on screen the press lands, unless the press went to a UI control. Reaching an
// object never ends its drag; only the release does.
#include <vector>

#include "game/drawers/LineDrawer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/RaycastHit2D.h"

namespace game {

class PolledLineDrawer : public LineDrawer {
 public:
  fp::Vec3 LastMosPos{};
  bool allowDrawing = true;
  // Declared by the authored drawers but read by nothing; kept so data that sets them loads.
  std::vector<fp::Handle<fp::SceneObject>> Obs;
  std::vector<fp::Handle<fp::SceneObject>> listLine;
  fp::Handle<fp::SceneObject> currentColliderObject;
  fp::Handle<fp::BoxCollider2D> currentBoxCollider2D;

  template <class F>
  static void describe(F& f) {
    LineDrawer::describe(f);
    f.field("Obs", &PolledLineDrawer::Obs);
  }

 protected:
  struct Style {
    LineLook look;
    bool logsExit = false;  ///< writes "Target Position Exit: " on free ground
  };
  [[nodiscard]] virtual Style style() const = 0;
  /// After the line grew and the point query ran, while nothing blocks the line.
  virtual void recordPoint() {}
  /// The release that ends a drag.
  virtual void released() {}

  fp::RaycastHit2D hit;  ///< The last point query.

 private:
  void start() override;
  void update() override;
  void pressed();
  void held();
};

}  // namespace game
