#include "platform/core/Random.h"

namespace fp {

float Random::range(float min, float max) {
  if (max <= min) return min;
  // Draw from 2^24 + 1 evenly spaced steps so both ends can come up.
  constexpr uint32_t steps = 1u << 24;
  uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(gen_);
  return min + (max - min) * (float(k) / float(steps));
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

}  // namespace fp
