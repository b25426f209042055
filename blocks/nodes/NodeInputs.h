// What the board-facing nodes share: the board of a node's run and its inputs read by the value rules
// (integer inputs take a sign and digits only, real inputs a decimal text; anything else reads 0).
#pragma once

#include "blocks/board/Arduino.h"
#include "blocks/nodes/Node.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

// The board of the node's run; none without an environment or a board.
Arduino* BoardOf(const Node& node);
// Awaits the input and reads it as an integer argument.
engine::Task<int> IntInput(Node& input);
// Awaits the input and reads it as a real argument.
engine::Task<float> FloatInput(Node& input);

}  // namespace KIVO
