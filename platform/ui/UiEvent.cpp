/*
 * Keeps callbacks under rising ids and calls them in the order they were added; a removed id is
 * not given out again.
 */
#include "platform/ui/UiEvent.h"

#include <algorithm>

namespace fp {

int UiEvent::addListener(std::function<void()> fn) {
  listeners_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void UiEvent::removeListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void UiEvent::removeAllListeners() { listeners_.clear(); }

void UiEvent::invoke() {
  const auto copy = listeners_;  // listeners may add or remove listeners
  // Calling an empty std::function would throw, so those are skipped.
  for (const Listener& l : copy)
    if (l.fn) l.fn();
}

}  // namespace fp
