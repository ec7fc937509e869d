#pragma once
// A process-wide list of callbacks (the banner fallback events): add appends, remove takes out
// the last entry for the same target and operation, raise calls a snapshot in the order added.
// Add and remove may be called from any thread: the whole list is swapped in one atomic step.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class StaticEvent {
 public:
  struct Entry {
    const void* target = nullptr;  ///< Whose operation it runs.
    int operation = 0;             ///< Which operation.
    std::function<void()> fn;
  };
  using List = std::shared_ptr<const std::vector<Entry>>;

  void add(Entry e) {
    update([&](std::vector<Entry>& v) { v.push_back(e); });
  }
  void remove(const void* target, int operation) {
    update([&](std::vector<Entry>& v) {
      for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->target == target && it->operation == operation) {
          v.erase(std::next(it).base());
          return;
        }
    });
  }
  /// The entries now; raising a snapshot is not disturbed by later adds and removes.
  [[nodiscard]] List entries() const { return list_.load(); }
  static void raise(const List& list) {
    if (list)
      for (const Entry& e : *list)
        if (e.fn) e.fn();
  }
  [[nodiscard]] size_t size() const {
    auto l = list_.load();
    return l ? l->size() : 0;
  }
  void clear() { list_.store(nullptr); }

 private:
  template <class F>
  void update(F change) {
    List old = list_.load();
    for (;;) {
      auto next = std::make_shared<std::vector<Entry>>(old ? *old : std::vector<Entry>{});
      change(*next);
      if (list_.compare_exchange_weak(old, List(std::move(next)))) return;
    }
  }
  std::atomic<List> list_;
};

}  // namespace game
