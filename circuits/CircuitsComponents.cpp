// Every circuits component (the 2D editor, lessons and the 3D assembly): including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterCircuitsComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
#include "circuits/CircuitsComponents.h"

#include "circuits/assembly3d/fingers/MoveCircuitFingers.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/model/Boards.h"
#include "circuits/editor2d/model/JumperWire.h"
#include "circuits/editor2d/model/JumperWireLine.h"
#include "circuits/editor2d/model/JumperWirePoint.h"
#include "circuits/editor2d/model/Parts.h"
#include "circuits/editor2d/model/Pin.h"
#include "circuits/lesson/page/Controller_CircuitAssemble.h"
#include "circuits/lesson/page/Model_CircuitAssemble.h"
#include "circuits/lesson/page/Page_CircuitAssemble.h"
#include "circuits/lesson/page/WiringInfoRow.h"
#include "circuits/lesson/players/AnimationPlayer.h"
#include "circuits/lesson/players/CircuitAnimationPlayer.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "circuits/editor2d/page/Page_Simulator.h"
#include "circuits/editor2d/page/SceneHelpers.h"
#include "circuits/editor2d/page/SimulatorView.h"
#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/CameraHandler.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/input/MoveHandlers.h"
#include "circuits/assembly3d/page/Controller_3DSimulation.h"
#include "circuits/assembly3d/page/FreeCircuitAssembleData.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"

namespace KIVO {

void RegisterCircuitsComponents() {}

}  // namespace KIVO
