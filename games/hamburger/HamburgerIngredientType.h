// The burger pieces of the hamburger game, shared by the orders, the score checker, the coding blocks
// and the game screen. The numbers are the game's own; the middle pieces of an order are drawn from
// PATTY up to the number of names, exclusive.
#pragma once

#include <vector>

namespace KIVO {

enum class HAMBURGER_INGREDIENT_TYPE { BREAD_TOP = 0, BREAD_BOTTOM = 1, PATTY = 2, LETTUCE = 3, CHEESE = 4, TOMATO = 5, ONION = 6 };

inline constexpr int HAMBURGER_INGREDIENT_TYPE_COUNT = 7;

// A recipe: the pieces of a burger, bottom piece first.
using HamburgerRecipe = std::vector<HAMBURGER_INGREDIENT_TYPE>;

}  // namespace KIVO
