#pragma once
// Records where a drag that began on an object named "Square" meets the scene (a ray from the
// camera through the pointer), and on release leaves a path object and one waypoint object per
// recorded point. One instance at a time: a later one removes its own object.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/render/LineRenderer.h"

namespace game {

class PathCreator : public fp::Component {
 public:
  static inline fp::Handle<PathCreator> instance;

  std::vector<fp::Vec3> points;
  std::function<void(std::span<const fp::Vec3>)> OnNewPathCreated = [](std::span<const fp::Vec3>) {};
  fp::Handle<fp::SceneObject> walker;
  bool candraw = false;
  fp::Handle<fp::LineRenderer> line;
  bool Ready = false;
  bool PathCreated = false;
  std::string getName;
  // Declared by the authored component but read by nothing; kept so data that sets them loads.
  fp::Handle<fp::LineRenderer> lineRenderer;
  std::string ParkedCar;
  int CarParked = 0;
  std::string getCarName;

  template <class F>
  static void describe(F& f) {
    f.field("PathCreated", &PathCreator::PathCreated)
        .field("lineRenderer", &PathCreator::lineRenderer)
        .field("ParkedCar", &PathCreator::ParkedCar)
        .field("CarParked", &PathCreator::CarParked)
        .field("getCarName", &PathCreator::getCarName);
  }

  void CarStopped() {}  ///< Does nothing.
  void Escape() {}      ///< Does nothing.

 private:
  void awake() override;
  void start() override;
  void update() override;
  void DrawPathForRed();
  [[nodiscard]] float DistanceToLastPoint(fp::Vec3 point) const;
  /// Where the ray from the camera through the pointer meets a collider; false when it meets none.
  [[nodiscard]] static bool pointerHit(fp::Vec3& point, std::string& objectName);
};

}  // namespace game
