// Random draws over a replaceable bit source.
#include "platform/core/values/Random.h"

#include <algorithm>
#include <random>
#include <utility>

#include "platform/core/loop/ResetOnLoop.h"

namespace engine {
namespace {

// The default source: a 32-bit Mersenne Twister, whose output for a seed is fixed by the standard.
class TwisterSource : public RandomSource {
 public:
  // Seeded from the random device, so a repeatable sequence needs InitState first.
  TwisterSource() : engine_(std::random_device{}()) {}
  void InitState(uint32_t seed) override { engine_.seed(seed); }
  uint32_t NextBits() override { return static_cast<uint32_t>(engine_()); }

 private:
  std::mt19937 engine_;
};

struct RandomState {
  std::unique_ptr<RandomSource> source = std::make_unique<TwisterSource>();
};

// Returns the owning pointer by reference so that SetSource can replace it.
std::unique_ptr<RandomSource>& Current() {
  static ResetOnLoop<RandomState> state;
  return state->source;
}

// Uniform in [0, span) for span in [1, 2^64): scale 64 random bits by the span.
uint64_t DrawBelow(uint64_t span) {
  RandomSource& source = Random::Source();
  uint64_t bits = (static_cast<uint64_t>(source.NextBits()) << 32) | source.NextBits();
  // The high half of the 128-bit product: bits of 2^63 and a span of 10 give 5.
  return static_cast<uint64_t>((static_cast<unsigned __int128>(bits) * span) >> 64);
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  return static_cast<int>(Range(static_cast<int64_t>(minInclusive), static_cast<int64_t>(maxExclusive)));
}

// Reversed bounds are swapped; equal ones return that value without drawing.
int64_t Random::Range(int64_t minInclusive, int64_t maxExclusive) {
  if (minInclusive > maxExclusive) std::swap(minInclusive, maxExclusive);
  if (minInclusive == maxExclusive) return minInclusive;
  // Unsigned, because the distance between two int64 values can exceed the int64 maximum.
  uint64_t span = static_cast<uint64_t>(maxExclusive) - static_cast<uint64_t>(minInclusive);
  return static_cast<int64_t>(static_cast<uint64_t>(minInclusive) + DrawBelow(span));
}

// Works in double so that far-apart bounds do not overflow; the clamp keeps the rounding to float
// within them.
float Random::Range(float minInclusive, float maxInclusive) {
  if (minInclusive > maxInclusive) std::swap(minInclusive, maxInclusive);
  double t = value();
  double drawn = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
  return std::clamp(static_cast<float>(drawn), minInclusive, maxInclusive);
}

// The divisor is the largest 32-bit draw, so both 0 and 1 can come out.
float Random::value() { return static_cast<float>(Source().NextBits() / 4294967295.0); }

// A negative seed wraps: -1 becomes 4294967295.
void Random::InitState(int seed) { Source().InitState(static_cast<uint32_t>(seed)); }

// Null installs a newly seeded twister. The old source is destroyed, ending references obtained
// from Source().
void Random::SetSource(std::unique_ptr<RandomSource> source) {
  Current() = source ? std::move(source) : std::make_unique<TwisterSource>();
}

RandomSource& Random::Source() { return *Current(); }

}  // namespace engine
