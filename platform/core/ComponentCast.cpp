/*
 * Stores cast offsets in a hash table keyed by type_info address, probing linearly.
 */
#include "platform/core/ComponentCast.h"

namespace fp::detail {

void CastTable::add(const std::type_info* cls, std::ptrdiff_t offset) {
  // Grows before passing half full: the 17th class turns 32 slots into 64. The free slots are what
  // end a probe.
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 32 : 2 * old.size(), Slot{});
    for (const Slot& s : old)
      if (s.cls) place(s);
  }
  place({cls, offset});
  ++used_;
}

void CastTable::place(Slot s) {
  const size_t mask = slots_.size() - 1;
  size_t i = slotOf(s.cls) & mask;
  while (slots_[i].cls) i = (i + 1) & mask;
  slots_[i] = s;
}

}  // namespace fp::detail
