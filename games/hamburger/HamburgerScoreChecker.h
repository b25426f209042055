// The score checker of a hamburger game: piece values, the total score, the correct burgers and the
// combo of correct burgers in a row. Each correct burger is worth 10 % more per burger before it in
// the combo, computed in single precision as the game always has (so 400 at combo 11 adds 839).
// A plain object owned by the game controller.
#pragma once

#include <map>

#include "games/hamburger/HamburgerIngredientType.h"

namespace KIVO {

class HamburgerScoreChecker {
 public:
  std::map<HAMBURGER_INGREDIENT_TYPE, int> ingredientScore = {
      {HAMBURGER_INGREDIENT_TYPE::BREAD_TOP, 100}, {HAMBURGER_INGREDIENT_TYPE::BREAD_BOTTOM, 100},
      {HAMBURGER_INGREDIENT_TYPE::PATTY, 200},     {HAMBURGER_INGREDIENT_TYPE::LETTUCE, 50},
      {HAMBURGER_INGREDIENT_TYPE::CHEESE, 200},    {HAMBURGER_INGREDIENT_TYPE::TOMATO, 100},
      {HAMBURGER_INGREDIENT_TYPE::ONION, 150},
  };

  int TotalScore() const { return totalScore_; }
  int TotalHamburger() const { return totalHamburger_; }
  int ComboCount() const { return comboCount_; }

  int GetScoreByRecipe(const HamburgerRecipe& recipe) const;
  // Records one correct burger worth score before the combo bonus.
  void IncreaseScore(int score);
  void ResetCombo() { comboCount_ = 0; }
  void ResetScore();
  void ReduceScore(int score) { totalScore_ -= score; }

 private:
  int totalScore_ = 0;
  int totalHamburger_ = 0;
  int comboCount_ = 0;
};

}  // namespace KIVO
