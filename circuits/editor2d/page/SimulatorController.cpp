/*
 * Keeps the circuit view's pointer and creates the block reader only in Initialize, so
 * blockReader() is null before that call.
 */
#include "circuits/editor2d/page/SimulatorController.h"

#include "blocks/nodes/OperatingEnvironment.h"
#include "blocks/reader/BlockReader.h"

namespace Simulation_2D {

SimulatorController::SimulatorController(CircuitView* view) : _circuitView(view) {}
// Defined here because the header only forward-declares BlockReader, which unique_ptr must see
// whole to delete.
SimulatorController::~SimulatorController() = default;

void SimulatorController::Initialize() { _blockReader = std::make_unique<KIVO::BlockReader>(); }

}  // namespace Simulation_2D
