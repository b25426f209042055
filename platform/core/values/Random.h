// The shared random generator feature code draws from. Its source can be seeded (InitState) and
// replaced (SetSource), so that tests get the same draws every run; Loop::Reset puts back the
// default source. Draws are computed by our own rules, identical on every platform.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// Where the random bits come from.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void InitState(uint32_t seed) = 0;
  // 32 uniformly distributed bits.
  virtual uint32_t NextBits() = 0;
};

class Random {
 public:
  // A whole number in [minInclusive, maxExclusive). Bounds in the wrong order are swapped; equal
  // bounds give that bound. The span is computed in 64 bits, so no pair of bounds overflows.
  static int Range(int minInclusive, int maxExclusive);
  static int64_t Range(int64_t minInclusive, int64_t maxExclusive);
  // A float in [minInclusive, maxInclusive]; bounds in the wrong order are swapped.
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();

  static void InitState(int seed);
  // Replaces the source (null puts back the default one).
  static void SetSource(std::unique_ptr<RandomSource> source);
  static RandomSource& Source();
};

}  // namespace engine
