#pragma once
// A group of barriers: waiting, then ready (bars shown) on the first tracked entry, then closed
// for good when a tracked object leaves and none of the group's zones holds one.
#include <vector>

#include "platform/core/Component.h"

namespace game {

class Barrier;

class BarrierList : public fp::Component {
 public:
  std::vector<fp::Handle<Barrier>> barrier_list;  ///< The barriers of the group.
  bool openBarrier = false;                       ///< Set when the group has closed.
  bool readyBarrier = false;                      ///< Set when the group's bars have been shown.

  template <class F>
  static void describe(F& f) {
    f.field("barrier_list", &BarrierList::barrier_list);
  }

  /// Shows the bars of the group, once.
  void Ready();
  /// Closes the group when no barrier holds a tracked object, once.
  void OpenBarrier();
  /// True when every barrier of the group is empty (also for an empty group).
  [[nodiscard]] bool CheckBarrier() const;
};

}  // namespace game
