#pragma once
// dynamic_cast for the engine's hot paths (drawing, layout, component look-ups), remembered per
// class: they ask the same few questions of the same few classes every frame, and a real
// dynamic_cast walks the class tree comparing type names on each one.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace fp {
namespace detail {

// Where a T sits inside objects of each class met so far, as an offset from the pointer cast
// from (or "none"). Within a complete object of one class that offset never changes.
class CastTable {
 public:
  static constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;

  /// The remembered offset for objects of class `cls`, or null when that class is new here.
  [[nodiscard]] const std::ptrdiff_t* find(const std::type_info* cls) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotOf(cls) & mask;; i = (i + 1) & mask) {
      if (slots_[i].cls == cls) return &slots_[i].offset;
      if (!slots_[i].cls) return nullptr;
    }
  }
  /// Remembers the offset (or kNone) for class `cls`.
  void add(const std::type_info* cls, std::ptrdiff_t offset);

 private:
  struct Slot {
    const std::type_info* cls = nullptr;
    std::ptrdiff_t offset = 0;
  };
  static size_t slotOf(const std::type_info* cls) { return size_t(reinterpret_cast<uintptr_t>(cls) >> 4); }
  void place(Slot s);

  std::vector<Slot> slots_;  // open addressing, a power of two long, at most half full
  size_t used_ = 0;
};

}  // namespace detail

/// dynamic_cast<T*>(p), with the answer remembered per (class of *p, T): the same result, found
/// by a table probe after the first object of each class.
/// @warning for engine objects on the engine's thread only (the tables are not locked), and for
/// classes without virtual bases (their offsets differ while a base part is built or destroyed).
template <class T, class From>
[[nodiscard]] T* castComponent(From* p) {
  static_assert(std::is_polymorphic_v<From>, "castComponent casts between polymorphic classes");
  if (!p) return nullptr;
  static detail::CastTable table;
  const std::type_info* cls = &typeid(*p);
  char* const base = reinterpret_cast<char*>(p);
  if (const std::ptrdiff_t* offset = table.find(cls))
    return *offset == detail::CastTable::kNone ? nullptr : reinterpret_cast<T*>(base + *offset);
  T* const cast = dynamic_cast<T*>(p);
  table.add(cls, cast ? reinterpret_cast<char*>(cast) - base : detail::CastTable::kNone);
  return cast;
}

}  // namespace fp
