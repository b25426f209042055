// The board's text messages: a tag and "_"-separated decimal values (u_25, c_255_10_0, z_3_5). Each
// text is one message; tags compare exactly; a message with too few values changes nothing, further
// values are ignored. The two links read the tags differently (see BOARD_MESSAGE_RULES).
#pragma once

#include <string_view>

namespace KIVO {

class BluetoothManager;

enum class BOARD_MESSAGE_RULES {
  // LE: u p m t h d i into the hub's readings, c as colour, z to the instrument board, e.
  LE,
  // Classic: c as light and u, both only while an Execution exists, and e.
  CLASSIC,
};

// "e" stops the manager's transmission (none: nothing).
void HandleBoardMessage(std::string_view text, BOARD_MESSAGE_RULES rules, BluetoothManager* manager);

}  // namespace KIVO
