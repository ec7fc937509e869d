#include "platform/core/Handle.h"

namespace fp::detail {

SlotTable& SlotTable::get() {
  static SlotTable table;
  return table;
}

uint32_t SlotTable::acquire(Live* target) {
  if (!free_.empty()) {
    uint32_t i = free_.back();
    free_.pop_back();
    slots_[i].target = target;
    return i;
  }
  slots_.push_back({target, 1});
  return uint32_t(slots_.size() - 1);
}

void SlotTable::release(uint32_t index) {
  Slot& s = slots_[index];
  s.target = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  free_.push_back(index);
}

}  // namespace fp::detail
