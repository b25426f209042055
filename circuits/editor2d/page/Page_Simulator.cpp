/*
 * Requests the simulator page as soon as its scene object starts, without waiting for the opening
 * to finish.
 */
#include "circuits/editor2d/page/Page_Simulator.h"

#include "app/framework/UIManager.h"

namespace Simulation_2D {

void Initializer::Start() { KIVO::UIManager::Instance()->OpenPageAsync(KIVO::FRAME_KEY::PAGE_SIMULATOR, {}).Forget(); }

}  // namespace Simulation_2D
