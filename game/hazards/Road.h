#pragma once
// A road and its pool of vehicles: made on the road's first frame, driven end to end by tweens,
// either in a loop from the first frame or one vehicle when the walkers set off.
#include <deque>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Prototype.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Task.h"

namespace game {

class Vehical;

class Road : public fp::Component {
 public:
  /// False: vehicles drive from StartPoint to EndPoint; true: the other way, mirrored in x.
  bool Reverse = false;
  fp::Handle<fp::SceneObject> StartPoint;  ///< One end of the road (world position).
  fp::Handle<fp::SceneObject> EndPoint;    ///< The other end.
  /// What each pooled vehicle is made from.
  std::shared_ptr<fp::Prototype> Vehical_Prefeb;
  /// True: traffic from the first frame; false: one vehicle when the walkers start.
  bool Loop = false;
  float Anim_Duration = 1;  ///< Seconds from end to end.
  float Size = 1;           ///< Uniform scale of each vehicle.
  float Delay = 1;          ///< Seconds before each vehicle after the first of a run.
  int Total_vehicals = 1;   ///< Vehicles in the pool.

  /// Idle vehicles; the front one drives next.
  std::deque<fp::Handle<Vehical>> Cars;
  /// The next launch leaves without the Delay wait.
  bool first_loop = true;
  /// The traffic has been started; the level starts only roads where it is still false.
  bool carMove = false;

  template <class F>
  static void describe(F& f) {
    f.field("Reverse", &Road::Reverse)
        .field("StartPoint", &Road::StartPoint)
        .field("EndPoint", &Road::EndPoint)
        .field("Vehical_Prefeb", &Road::Vehical_Prefeb)
        .field("Loop", &Road::Loop)
        .field("Anim_Duration", &Road::Anim_Duration)
        .field("Size", &Road::Size)
        .field("Delay", &Road::Delay)
        .field("Total_vehicals", &Road::Total_vehicals);
  }

  /// Starts the traffic now: one launch, without a wait.
  void Move_Cars();
  /// Takes a vehicle off the road (its tween killed, no completion) and back to the pool's end.
  void Enque_Vehical(Vehical& v);

  /// Vehicles launched so far (for the level's checks and the tests).
  [[nodiscard]] int launches() const { return launches_; }

 private:
  void start() override;
  void PrepareCars();
  fp::Task Car();
  [[nodiscard]] fp::Vec3 entryEnd() const;
  [[nodiscard]] fp::Vec3 farEnd() const;

  int launches_ = 0;
};

}  // namespace game
