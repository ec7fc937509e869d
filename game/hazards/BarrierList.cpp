#include "game/hazards/BarrierList.h"

#include <algorithm>

#include "game/hazards/Barrier.h"

namespace game {

void BarrierList::Ready() {
  if (readyBarrier) return;
  readyBarrier = true;
  for (auto& b : std::vector(barrier_list))
    if (Barrier* barrier = b.get()) barrier->ReadyToOpen();
}

void BarrierList::OpenBarrier() {
  if (openBarrier || !CheckBarrier()) return;
  openBarrier = true;
  for (auto& b : std::vector(barrier_list))
    if (Barrier* barrier = b.get()) barrier->BarrierStop();
}

bool BarrierList::CheckBarrier() const {
  return std::all_of(barrier_list.begin(), barrier_list.end(), [](const fp::Handle<Barrier>& b) {
    const Barrier* barrier = b.get();
    return !barrier || barrier->listTrigger.empty();
  });
}

}  // namespace game
