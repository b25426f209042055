// The one set-up of a board model's input modules that the coding screens and the sketch runner share:
// each module of the board's InputModuleObjects gets its panel (the one on its own object, or a hidden
// copy of its panel template under the given parent) through Initialize, and only then is the board
// handed on, so that the board's own Initialize resets modules that already have their sources. Also
// the lookup of the serial terminal's panel.
#pragma once

#include <functional>
#include <vector>

#include "board/core/Arduino.h"
#include "board/inputs/sources/InputSource.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"

namespace Simulation {

using InputPanels = std::vector<engine::Ref<InputSourceContainer>>;

// What takes the board once its modules have their panels: the run loop's InitArduino, which calls
// the board's Initialize.
using InitArduino = std::function<void(Arduino*)>;

// Initialises every input module of the board with its panel, in list order, and returns the panels in
// that order. An object without an input module, or a module without a panel, is logged; the latter is
// still initialised (and then reads 0).
InputPanels InitializeInputModules(Arduino* board, engine::Transform* panelParent);

// InitializeInputModules, then the board to initArduino (the board's own Initialize when none is given).
InputPanels SetUpBoard(Arduino* board, engine::Transform* panelParent, const InitArduino& initArduino = {});

// The panel one of whose sources is the serial terminal (CurrentInputDevice SERIAL_MONITOR); none when
// the board has none.
InputSourceContainer* FindSerialMonitor(const InputPanels& panels);

}  // namespace Simulation
