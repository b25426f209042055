#include "games/hamburger/HamburgerScoreChecker.h"

namespace KIVO {

int HamburgerScoreChecker::GetScoreByRecipe(const HamburgerRecipe& recipe) const {
  int sum = 0;
  for (HAMBURGER_INGREDIENT_TYPE piece : recipe) {
    auto it = ingredientScore.find(piece);
    if (it != ingredientScore.end()) sum += it->second;
  }
  return sum;
}

void HamburgerScoreChecker::IncreaseScore(int score) {
  const int c = comboCount_;
  ++totalHamburger_;
  comboCount_ = c + 1;
  // Each step rounded to float on its own: no fused multiply-add may change the truncated result.
  volatile float bonus = static_cast<float>(c) / 10.0f;
  volatile float factor = bonus + 1.0f;
  volatile float product = factor * static_cast<float>(score);
  totalScore_ += static_cast<int>(product);
}

void HamburgerScoreChecker::ResetScore() {
  totalScore_ = 0;
  totalHamburger_ = 0;
  comboCount_ = 0;
}

}  // namespace KIVO
