#pragma once
#include <array>

namespace game {

/// A house's colour.
enum class Color_Type { Green = 0, Blue = 1, Pink = 2, Yellow = 3 };

}  // namespace game

namespace fp {
template <class E>
struct EnumNames;
template <>
struct EnumNames<game::Color_Type> {
  static constexpr std::array<const char*, 4> names{"Green", "Blue", "Pink", "Yellow"};
};
}  // namespace fp
