// Every circuit component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterCircuitsComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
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
#include "blocks/BlocksComponents.h"

namespace KIVO {

// Fills the engine's component registry with the circuit types, so that an object can be created
// from the name a template gives. The registrations are namespace-scope definitions that run
// during static initialisation, not statements of this function, so calling it twice adds none of
// them again. The hand-written entry near the end shows what a registration consists of: a name,
// the type's identity and a factory. A new component needs its header included above and a line
// here, in the group of its namespace.
void RegisterCircuitsComponents() {
  // Passes the call on to the blocks library, so a program that calls this function needs no
  // separate call for that one.
  RegisterBlocksComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace Circuit {
// The finger control of the 3D model and the pinch-scaled image are separate types from one
// header, and each needs a line of its own.
KIVO_COMPONENT(MoveCircuitFingers);
KIVO_COMPONENT(ZoomableImage);
}  // namespace Circuit

namespace Circuit::Assembling {
// The first argument repeats the inner namespace of the group, here Assembling; keep the two in
// step when a type moves to another namespace.
CIRCUIT_COMPONENT(Assembling, AssemblingController);
}  // namespace Circuit::Assembling

namespace Circuit::Interaction {
CIRCUIT_COMPONENT(Interaction, CameraHandler);
}  // namespace Circuit::Interaction

namespace Circuit::Controller {
CIRCUIT_COMPONENT(Controller, InputController);
}  // namespace Circuit::Controller

namespace Circuit::Assembling {
// The four handlers come from one header but are registered one by one, so a new handler added
// there is unknown to the registry until it gets a line here.
CIRCUIT_COMPONENT(Assembling, FreeMoveHandler);
CIRCUIT_COMPONENT(Assembling, XAxisMoveHandler);
CIRCUIT_COMPONENT(Assembling, ZAxisMoveHandler);
CIRCUIT_COMPONENT(Assembling, RotateHandler);
}  // namespace Circuit::Assembling

namespace Circuit {
KIVO_COMPONENT(Model_3DSimulation);
KIVO_COMPONENT(Controller_3DSimulation);
// A data asset, not a component, so it goes through the other macro, though it stands among the
// components of the same page.
KIVO_DATA_ASSET(FreeCircuitAssembleData);
KIVO_COMPONENT(Page_3DSimulation);
KIVO_COMPONENT(PartCard);
KIVO_COMPONENT(Page_SimulationPartsList);
KIVO_COMPONENT(Model_SimulationPartsList);
KIVO_COMPONENT(Controller_SimulationPartsList);
}  // namespace Circuit

namespace Circuit::Assembling {
// Circuit::Assembling is opened a third time here: the groups follow the order of the headers, not
// one block for each namespace.
CIRCUIT_COMPONENT(Assembling, CircuitComponent);
CIRCUIT_COMPONENT(Assembling, DynamicCircuitComponent);
CIRCUIT_COMPONENT(Assembling, InferiorComponent);
CIRCUIT_COMPONENT(Assembling, SuperiorComponent);
CIRCUIT_COMPONENT(Assembling, ColorSetter);
CIRCUIT_COMPONENT(Assembling, ComponentCanvasBehaviour);
CIRCUIT_COMPONENT(Assembling, PinIndicator);
CIRCUIT_COMPONENT(Assembling, PinSetter);
CIRCUIT_COMPONENT(Assembling, StaticCircuitComponent);
// Its header lies with the two settings below, but this type belongs to Assembling and they belong
// to UI. The argument follows the namespace, not the folder.
CIRCUIT_COMPONENT(Assembling, ColorSetting);
}  // namespace Circuit::Assembling

namespace Circuit::UI {
CIRCUIT_COMPONENT(UI, PotentiometerSetting);
CIRCUIT_COMPONENT(UI, ResistorSetting);
}  // namespace Circuit::UI

namespace Simulation_2D {
// This macro takes the type alone, because the whole group shares one namespace.
SIMULATION_2D_COMPONENT(CircuitView);
SIMULATION_2D_COMPONENT(DraggingCircuitComponent);
SIMULATION_2D_COMPONENT(ArduinoComponent);
SIMULATION_2D_COMPONENT(BreadboardComponent);
SIMULATION_2D_COMPONENT(JumperWire);
SIMULATION_2D_COMPONENT(JumperWireLine);
SIMULATION_2D_COMPONENT(JumperWirePoint);
SIMULATION_2D_COMPONENT(BluetoothComponent);
SIMULATION_2D_COMPONENT(ButtonComponent);
SIMULATION_2D_COMPONENT(BuzzerComponent);
SIMULATION_2D_COMPONENT(DCMotorComponent);
SIMULATION_2D_COMPONENT(DHTSensorComponent);
SIMULATION_2D_COMPONENT(DotMatrixComponent);
SIMULATION_2D_COMPONENT(IRSensorComponent);
SIMULATION_2D_COMPONENT(LCDComponent);
SIMULATION_2D_COMPONENT(LEDComponent);
SIMULATION_2D_COMPONENT(NeopixelComponent);
SIMULATION_2D_COMPONENT(PhotoresistorComponent);
SIMULATION_2D_COMPONENT(ResistorComponent);
SIMULATION_2D_COMPONENT(RGBLEDComponent);
SIMULATION_2D_COMPONENT(ServoMotorComponent);
SIMULATION_2D_COMPONENT(SoundSensorComponent);
SIMULATION_2D_COMPONENT(UltrasonicSensorComponent);
// From here on the list leaves the parts of the board for pins, pages and helpers of the 2D
// editor; they are registered in the same way.
SIMULATION_2D_COMPONENT(Pin);
SIMULATION_2D_COMPONENT(Page_Simulator);
SIMULATION_2D_COMPONENT(Controller_Simulator);
SIMULATION_2D_COMPONENT(Initializer);
SIMULATION_2D_COMPONENT(DcMotor);
SIMULATION_2D_COMPONENT(OutlineShader);
SIMULATION_2D_COMPONENT(DotController);
SIMULATION_2D_COMPONENT(CopyDotMatrix);
SIMULATION_2D_COMPONENT(CircuitControlReceiver);
SIMULATION_2D_COMPONENT(SimulatorView);
}  // namespace Simulation_2D

namespace KIVO {
// This reopens the namespace of the function above, for the types of the lesson page.
KIVO_COMPONENT(Controller_CircuitAssemble);
KIVO_COMPONENT(Model_CircuitAssemble);
KIVO_COMPONENT(Page_CircuitAssemble);
KIVO_COMPONENT(WiringInfoRow);
}  // namespace KIVO

// Written out in full, with the name given as text, so renaming the class doesn't change the name
// that templates use. The bool exists only so that its initialiser makes the call at load. The
// factory builds a new player each time it is called and returns it as a pointer to the base
// class, which passes ownership to the caller.
inline const bool modulesAnimationPlayerRegistered = ::engine::ComponentRegistry::Register(
    "Modules.AnimationPlayer", typeid(::Modules::AnimationPlayer),
    [] { return std::unique_ptr<::engine::Component>(new ::Modules::AnimationPlayer()); });
// These three lines stand at global scope, outside the namespace blocks used for the other macros.
CIRCUIT_ASSEMBLE_COMPONENT(CircuitAnimationPlayer);
CIRCUIT_ASSEMBLE_COMPONENT(ModuleAnimationPlayer);
CIRCUIT_ASSEMBLE_COMPONENT(PracticeAnimationPlayer);

namespace LearningCourse::Common {
// The lesson's circuit data is an asset too and uses the same macro as FreeCircuitAssembleData.
KIVO_DATA_ASSET(CircuitAssemble);
}  // namespace LearningCourse::Common
