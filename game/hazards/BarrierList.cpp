#include "game/hazards/BarrierList.h"

#include <algorithm>

#include "game/hazards/Barrier.h"

namespace game {

void BarrierList::Ready() {
  if (readyBarrier) return;
  readyBarrier = true;
  // By index: a bar's scripts may change the group while it is told (then the rest still are).
  for (size_t i = 0; i < barrier_list.size(); ++i)
    if (Barrier* barrier = barrier_list[i].get()) barrier->ReadyToOpen();
}

void BarrierList::OpenBarrier() {
  if (openBarrier || !CheckBarrier()) return;
  openBarrier = true;
  for (size_t i = 0; i < barrier_list.size(); ++i)
    if (Barrier* barrier = barrier_list[i].get()) barrier->BarrierStop();
}

bool BarrierList::CheckBarrier() const {
  return std::all_of(barrier_list.begin(), barrier_list.end(), [](const fp::Handle<Barrier>& b) {
    const Barrier* barrier = b.get();
    return !barrier || barrier->listTrigger.empty();
  });
}

}  // namespace game
