/*
 * Sets an order's time from its size and the combo, then counts it down from the first tick after
 * the start.
 */
#include "games/hamburger/HamburgerCookTime.h"

#include <algorithm>

namespace KIVO {

void HamburgerCookTime::StartOrder(int pieceCount, int comboCount) {
  const float n = static_cast<float>(pieceCount);
  totalCookTime = std::max(MIN_TIME_PER_INGREDIENT * n,
                           DEFAULT_TIME_PER_INGRIENT * n - TIME_REDUCE_PER_COMPLETE_BURGER * static_cast<float>(comboCount));
  isInited = false;
}

HamburgerCookTime::Tick HamburgerCookTime::OnNext(float value) {
  if (!isInited) {
    initPassedTime = value;
    isInited = true;
  }
  // With a total of 18 and a first tick at 100, a tick at 109 leaves 9, a bar of 0.5.
  restCookTime = totalCookTime - value + initPassedTime;
  if (restCookTime > 0) return {false, restCookTime / totalCookTime};
  restCookTime = totalCookTime;
  return {true, 0};
}

}  // namespace KIVO
