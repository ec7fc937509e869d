#pragma once
// The choices a coin animation request is made of, with their stored values.
#include <array>

#include "platform/core/EnumNames.h"

namespace game {

/// How the balance changes.
enum class ProcessType { Add = 0, Subtract = 1, None = 2 };
/// What a CoinAnim request shows: flying coins or a particle burst.
enum class AnimWay { Coins = 0, Particles = 1 };
/// Coins (or particles) with the count, or the count alone.
enum class AnimType { CoinAnim = 0, TextAnim = 1 };
/// The real animation, or the show-only run of a counter's digits.
enum class Animation_Set { Original = 0, Fake = 1 };
/// The flight shape authored on the manager; nothing reads it.
enum class AnimationType { Rounded = 0, Path = 1 };

}  // namespace game

namespace fp {
template <>
struct EnumNames<game::ProcessType> {
  static constexpr std::array<const char*, 3> names{"Add", "Subtract", "None"};
};
template <>
struct EnumNames<game::AnimWay> {
  static constexpr std::array<const char*, 2> names{"Coins", "Particles"};
};
template <>
struct EnumNames<game::AnimType> {
  static constexpr std::array<const char*, 2> names{"CoinAnim", "TextAnim"};
};
template <>
struct EnumNames<game::Animation_Set> {
  static constexpr std::array<const char*, 2> names{"Original", "Fake"};
};
template <>
struct EnumNames<game::AnimationType> {
  static constexpr std::array<const char*, 2> names{"Rounded", "Path"};
};
}  // namespace fp
