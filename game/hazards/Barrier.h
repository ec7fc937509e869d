#pragma once
// One trigger zone of a barrier group, with its bar. It tracks walkers, thieves and obstacles
// inside it; once its group closes it takes the tag "Barrier" and ignores every contact.
#include <array>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace game {

class BarrierList;

class Barrier : public fp::Component {
 public:
  fp::Handle<BarrierList> _main;         ///< The group this barrier belongs to.
  fp::Handle<fp::SceneObject> _Barrier;  ///< The bar that is shown and moved.
  /// Tags of the objects the barrier tracks.
  const std::array<std::string, 4> Pass_Items{"Player", "RemoveObs", "Obstacles", "Thief"};
  /// Tracked objects inside the zone now, each once.
  std::vector<fp::Handle<fp::SceneObject>> listTrigger;
  /// Set when the barrier has closed.
  bool isOpen = false;

  template <class F>
  static void describe(F& f) {
    f.field("_main", &Barrier::_main).field("_Barrier", &Barrier::_Barrier);
  }

  /// Shows the bar.
  void ReadyToOpen();
  /// Closes this barrier: tag "Barrier", the bar moves to local y 75.
  void BarrierStop();

 private:
  void awake() override;
  void onTriggerEnter(fp::Collider2D& other) override;
  void onTriggerExit(fp::Collider2D& other) override;
  [[nodiscard]] bool tracks(const std::string& tag) const;
};

}  // namespace game
