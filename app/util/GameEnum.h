// The enumerations of the algorithm-travel game.
#pragma once

namespace KIVO {

// Scopes the game's enumerations in one struct and fixes their numbers, some of which tests pin.
// DIRECTION runs clockwise, so adding 1 modulo 4 turns right.
struct GameEnum {
  enum class AREA { MAIN = 0, FUNCTION = 1 };
  enum class CODE { FORWARD = 0, RIGHT = 1, LEFT = 2, JUMP = 3, INTERACTION = 4, FUNCTION = 5 };
  enum class STATE { LEVEL_SELECT = 0, READY = 1, PLAY = 2, END = 3, CLEAR = 4 };
  enum class DIRECTION { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
  enum class PLAY_SPEED { NORMAL = 0, FASTER = 1, FASTEST = 2 };
  enum class EVENT_VALUES { AREA = 0, CODE = 1, SPEED = 2, STATE = 3 };
};

}  // namespace KIVO
