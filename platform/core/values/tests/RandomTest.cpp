/*
 * Checks Random's bounds, seeding and source replacement. Tests either seed the default source and
 * compare many draws, or install FixedBits to force the lowest or highest draw. The source is
 * shared state, so the fixture resets the Loop around each test.
 */
#include "platform/core/values/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/loop/Loop.h"

namespace engine {
namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Loop::Reset(); }
  void TearDown() override { Loop::Reset(); }
};

// Gives the same bits over and over, so that a test picks the draw.
class FixedBits : public RandomSource {
 public:
  explicit FixedBits(uint32_t bits_) : bits(bits_) {}
  // Ignores the seed, so seeding cannot change the chosen bits.
  void InitState(uint32_t) override {}
  uint32_t NextBits() override { return bits; }
  uint32_t bits;
};

TEST_F(RandomTest, SameSeedGivesSameSequence) {
  auto draw = [] {
    std::vector<double> seen;
    // Whole numbers and floats go into one vector of doubles, so a single comparison covers the
    // order of all 26 draws.
    for (int i = 0; i < 20; ++i) seen.push_back(Random::Range(0, 1000));
    for (int i = 0; i < 5; ++i) seen.push_back(Random::Range(-1.0f, 1.0f));
    seen.push_back(Random::value());
    return seen;
  };
  Random::InitState(42);
  auto first = draw();
  Random::InitState(42);
  EXPECT_EQ(draw(), first);
  Random::InitState(43);
  EXPECT_NE(draw(), first);
}

TEST_F(RandomTest, IntRangeExcludesTheUpperBoundAndReachesTheLower) {
  Random::InitState(1);
  std::set<int> seen;
  // Six possible values in 600 draws leave practically no chance of missing one, and the fixed
  // seed makes the outcome repeatable.
  for (int i = 0; i < 600; ++i) seen.insert(Random::Range(1, 7));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RandomTest, IntRangeSwapsBoundsAndSurvivesExtremes) {
  Random::InitState(7);
  for (int i = 0; i < 200; ++i) {
    int r = Random::Range(10, 5);
    EXPECT_GE(r, 5);
    EXPECT_LT(r, 10);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  // The whole int range, and a block's inclusive upper bound past INT_MAX.
  Random::SetSource(std::make_unique<FixedBits>(0xFFFFFFFFu));
  // All bits set picks the top of the span: INT_MAX is excluded here, while the 64-bit overload
  // below can reach it.
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
  EXPECT_EQ(Random::Range(int64_t{INT_MIN}, int64_t{INT_MAX} + 1), INT_MAX);
  Random::SetSource(std::make_unique<FixedBits>(0));
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MIN);
}

TEST_F(RandomTest, FloatRangeIncludesBothBounds) {
  Random::SetSource(std::make_unique<FixedBits>(0xFFFFFFFFu));
  EXPECT_EQ(Random::Range(0.01f, 10.0f), 10.0f);
  EXPECT_EQ(Random::value(), 1.0f);
  Random::SetSource(std::make_unique<FixedBits>(0));
  EXPECT_EQ(Random::Range(0.01f, 10.0f), 0.01f);
  // The swapped bounds are [-1, 3], and zero bits pick the lower one.
  EXPECT_EQ(Random::Range(3.0f, -1.0f), -1.0f);
}

TEST_F(RandomTest, ResetPutsBackTheDefaultSource) {
  Random::SetSource(std::make_unique<FixedBits>(0));
  Loop::Reset();
  Random::InitState(42);
  // A FixedBits source still in place would give 0 twice, so two different draws show that it is
  // gone.
  int a = Random::Range(0, 1 << 30);
  int b = Random::Range(0, 1 << 30);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace engine
