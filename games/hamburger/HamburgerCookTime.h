// The cook-time rule of the hamburger game: how long the current order may stay in the order machine.
// The game controller owns one, starts it when an order becomes current and ticks it with the elapsed
// game time; when it runs out the controller asks the creator for the next waiting order. Running out
// costs no points and leaves the combo alone.
#pragma once

namespace KIVO {

class HamburgerCookTime {
 public:
  const float DEFAULT_TIME_PER_INGRIENT = 5;
  const float TIME_REDUCE_PER_COMPLETE_BURGER = 1;
  const float MIN_TIME_PER_INGREDIENT = 1;

  float totalCookTime = 20;
  float restCookTime = 20;
  bool isInited = false;
  float initPassedTime = 0;  // elapsed game time when the current order began

  // An order of pieceCount pieces became current at this combo: max(n, 5n - combo) seconds.
  void StartOrder(int pieceCount, int comboCount);

  struct Tick {
    bool ranOut;     // the controller calls the creator's ClearOrder
    float barValue;  // restCookTime / totalCookTime, to show while !ranOut
  };
  // One tick of the game clock; on running out the rest starts again from the total.
  Tick OnNext(float value);
};

}  // namespace KIVO
