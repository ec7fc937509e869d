#pragma once
// A list of callbacks (a button's onClick). Listeners added or removed during invoke take
// effect from the next invoke.
#include <functional>
#include <vector>

namespace fp {

class UiEvent {
 public:
  UiEvent() { listeners_.reserve(2); }  // a button's listeners, often added when it first shows in play
  /// Adds a listener; the id removes it again.
  int addListener(std::function<void()> fn);
  /// Removes one listener; unknown ids are ignored.
  void removeListener(int id);
  /// Removes every listener.
  void removeAllListeners();
  /// Calls every listener in the order they were added.
  void invoke();
  [[nodiscard]] size_t listenerCount() const { return listeners_.size(); }  ///< Listeners now.

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace fp
