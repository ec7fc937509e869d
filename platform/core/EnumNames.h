#pragma once
// Names of enum values as scene files write them. Kept apart from the JSON codecs so that a
// header declaring an enum does not pull the JSON library into every file that includes it.
#include <array>

namespace fp {

/// A name for enum values in scene files: specialise with a list of names indexed by value.
template <class E>
struct EnumNames {
  static constexpr std::array<const char*, 0> names{};
};

}  // namespace fp
