#include <gtest/gtest.h>

#include "games/hamburger/HamburgerScoreChecker.h"

namespace KIVO {
namespace {

using T = HAMBURGER_INGREDIENT_TYPE;

TEST(HamburgerScoreChecker, PlaceholderBuilds) { EXPECT_EQ(HamburgerScoreChecker().GetScoreByRecipe({T::PATTY}), 200); }

}  // namespace
}  // namespace KIVO
