/*
 * Hands out slots in one shared table to live objects and takes them back when they die. Acquiring
 * prefers a freed slot to growing the table. Releasing raises the slot's generation, which makes
 * older handles read as empty, and then tells the watchers.
 */
#include "platform/core/Handle.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fp::detail {

SlotTable& SlotTable::get() {
  static SlotTable table;
  return table;
}

uint32_t SlotTable::acquire(Live* target) {
  if (!free_.empty()) {
    uint32_t i = free_.back();
    free_.pop_back();
    // The generation stays as release left it, so handles to the slot's former target still fail
    // to match.
    slots_[i].target = target;
    return i;
  }
  slots_.push_back({target, 1});
  return uint32_t(slots_.size() - 1);
}

void emptyHandleDereferenced(const char* mangledType) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
  const std::string type = status == 0 && readable ? readable : mangledType;
  std::free(readable);
  // A null pointer would crash a moment later anyway; this says which reference outlived its target.
  std::fprintf(stderr,
               "fatal: a Handle<%s> was used after its target was destroyed (or was never set); "
               "test it with `if (handle)` or use get(), which reads as null\n",
               type.c_str());
  std::fflush(stderr);
  std::abort();
}

void SlotTable::release(uint32_t index) {
  Slot& s = slots_[index];
  Live* const dying = s.target;
  const bool watched = s.watched;
  s.target = nullptr;
  s.watched = false;
  ++s.generation;
  // After 4294967295 the count wraps to 0, the generation an empty handle carries, so 0 is
  // skipped.
  if (s.generation == 0) s.generation = 1;
  free_.push_back(index);
  if (watched)
    for (ReleaseWatcher w : watchers_) w(dying);
}

void SlotTable::addReleaseWatcher(ReleaseWatcher w) {
  for (ReleaseWatcher have : watchers_)
    if (have == w) return;
  watchers_.push_back(w);
}

}  // namespace fp::detail
