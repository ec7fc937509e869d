#pragma once
// Seedable random numbers: uniform floats in a closed range, integers in a half-open range.
#include <cstdint>
#include <random>

namespace fp {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : gen_(seed) {}  ///< Same seed, same sequence.
  void seed(uint64_t s) { gen_.seed(s); }                  ///< Restarts the sequence from a seed.
  /// Uniform in [min, max], both included.
  [[nodiscard]] float range(float min, float max);
  /// Uniform in [min, max): max excluded; returns min when max <= min.
  [[nodiscard]] int range(int min, int max);
  /// Uniform in [0, 1].
  [[nodiscard]] float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace fp
