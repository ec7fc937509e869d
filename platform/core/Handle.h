#pragma once
// Weak handles: {index, generation} into one table of live things. A handle to a destroyed
// target reads as empty; a slot's generation moves on when its target dies, so a stale handle
// never reaches whatever reuses the slot.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace fp {

class Live;

namespace detail {
struct Slot {
  Live* target = nullptr;
  uint32_t generation = 1;
  bool watched = false;  // the release watchers hear when this target dies
};
/// The table of every live object and component of the process.
class SlotTable {
 public:
  static SlotTable& get();
  uint32_t acquire(Live* target);
  void release(uint32_t index);
  [[nodiscard]] Live* resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.target : nullptr;
  }
  [[nodiscard]] uint32_t generation(uint32_t index) const { return slots_[index].generation; }
  [[nodiscard]] size_t liveCount() const { return slots_.size() - free_.size(); }

  /// Called with the dying target (for its address only: it is half destroyed) when a watched slot
  /// is released. Systems that keep plain pointers to targets use this instead of a handle lookup.
  using ReleaseWatcher = void (*)(Live* dying);
  /// Adds a watcher for the whole process (a second add of the same one is ignored).
  void addReleaseWatcher(ReleaseWatcher w);
  /// Asks for the watchers to hear of this slot's target's death (until the slot is released).
  void watch(uint32_t index) { slots_[index].watched = true; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<ReleaseWatcher> watchers_;
};
/// Stops the game with a message naming the handle's type: it was dereferenced while empty.
[[noreturn]] void emptyHandleDereferenced(const char* mangledType);
}  // namespace detail

/// Base of everything a handle can point to (scene objects and components).
class Live {
 public:
  Live() : index_(detail::SlotTable::get().acquire(this)) {}
  virtual ~Live() { detail::SlotTable::get().release(index_); }
  Live(const Live&) = delete;
  Live& operator=(const Live&) = delete;

  [[nodiscard]] uint32_t slotIndex() const { return index_; }  ///< Its slot in the handle table.
  /// The slot's generation now; it moves on when this dies.
  [[nodiscard]] uint32_t slotGeneration() const { return detail::SlotTable::get().generation(index_); }

 private:
  uint32_t index_;
};

/// A weak reference to a T; empty when never set or when the target has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) {  // NOLINT: implicit by design, like a pointer
    if (target) {
      index_ = static_cast<const Live*>(target)->slotIndex();
      generation_ = static_cast<const Live*>(target)->slotGeneration();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  /// The target, or null once it is gone.
  [[nodiscard]] T* get() const {
    Live* l = detail::SlotTable::get().resolve(index_, generation_);
    return l ? static_cast<T*>(l) : nullptr;
  }
  /// The target. @warning an empty handle stops the game with a message naming T: test it first.
  T* operator->() const { return checked(); }
  T& operator*() const { return *checked(); }  ///< The target; the same check as ->.
  explicit operator bool() const { return get() != nullptr; }  ///< False when never set or the target died.
  /// The target as a U when it is one, else null.
  template <class U>
  [[nodiscard]] U* as() const { return dynamic_cast<U*>(get()); }
  void reset() { index_ = 0; generation_ = 0; }  ///< Empties the handle.
  bool operator==(const Handle& o) const { return get() == o.get(); }  ///< Same target (two empties are equal).
  bool operator==(const T* p) const { return get() == p; }             ///< Points at p (null: empty).

 private:
  T* checked() const {
    T* t = get();
    if (!t) detail::emptyHandleDereferenced(typeid(T).name());
    return t;
  }

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // slot generations start at 1, so a default handle is empty
};

}  // namespace fp
