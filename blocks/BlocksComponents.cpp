// Every block coding component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterBlocksComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
#include "blocks/BlocksComponents.h"

#include "blocks/board/Arduino.h"
#include "blocks/board/modules/ArduinoLed.h"
#include "blocks/board/modules/ArduinoLight.h"
#include "blocks/board/modules/Buttons.h"
#include "blocks/board/modules/Buzzer.h"
#include "blocks/board/modules/DotMatrix.h"
#include "blocks/board/modules/LCD.h"
#include "blocks/board/modules/LED.h"
#include "blocks/board/modules/MP3.h"
#include "blocks/board/modules/Motors.h"
#include "blocks/board/modules/NeoPixel.h"
#include "blocks/board/modules/RGBLED.h"
#include "blocks/board/modules/Sensors.h"
#include "blocks/board/modules/ServoMotor.h"
#include "blocks/board/pictures/CircuitItem.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/Execution.h"
#include "blocks/runner/pads/ColorPads.h"
#include "blocks/runner/pads/InputPads.h"
#include "blocks/runner/pads/ScreenWidgets.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/CurriculumBlocks.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "blocks/runner/widgets/Zones.h"
#include "blocks/board/dino/GoogleDinoGameController.h"
#include "blocks/board/panels/ColorSensorView.h"
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "blocks/board/panels/TimerIf.h"
#include "blocks/nodes/display/SimulationNeopixel.h"
#include "blocks/board/display/DisplayHelpers.h"
#include "blocks/board/instrument/BopliController.h"
#include "blocks/board/instrument/BopliTypePopup.h"
#include "blocks/board/kit/Kit.h"
#include "blocks/board/pictures/CircuitModuleItemContainer.h"
#include "blocks/board/pictures/ModuleItem.h"
#include "blocks/board/pictures/PartInformationPopupOpener.h"
#include "blocks/board/pictures/ToolTips.h"
#include "blocks/board/instrument/BopliModules.h"
#include "blocks/nodes/OperatingEnvironment.h"
#include "app/screens/Screens.h"

namespace KIVO {

// Makes block components and some of their methods reachable by name. The work is done by the
// namespace-scope lines below, whose initialisers run during static initialisation, so this
// function holds no list and registers no block type itself. Its body only passes the call on to
// RegisterAppComponents(), while the reference to it brings this object file, initialisers
// included, into a static link. Component lines cover types and method lines cover single member
// functions; the two kinds are independent entries.
void RegisterBlocksComponents() {
  RegisterAppComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace KIVO {
// Inside namespace KIVO this is the block board from blocks/board/Arduino.h, not
// Simulation::Arduino. The macro is given the type and nothing else, so renaming a class here also
// touches the name that stored templates, scenes and models use for it.
KIVO_COMPONENT(Arduino);
KIVO_COMPONENT(GoogleDinoGameController);
KIVO_COMPONENT(DoubleTapCenter);
KIVO_COMPONENT(RotateGear);
// A method line names the class and the member function, which ties the entry to both identifiers.
// Renaming Recenter means changing this line and whatever calls it by name in stored data.
KIVO_METHOD(DoubleTapCenter, Recenter);
KIVO_COMPONENT(BopliPianoController);
KIVO_COMPONENT(BopliDrumController);
KIVO_COMPONENT(BopliGuitarController);
KIVO_COMPONENT(BopliLaunchpadController);
KIVO_COMPONENT(BopliTutorialContoller);
KIVO_COMPONENT(BopliPiano);
KIVO_COMPONENT(BopliLaunchpad);
KIVO_COMPONENT(BopliDrum);
KIVO_COMPONENT(BopliGuitar);
KIVO_COMPONENT(BopliTutorialPin);
KIVO_COMPONENT(BopliTypePopup);
KIVO_METHOD(BopliTypePopup, OnToggleTypeSelect);
KIVO_COMPONENT(KitSlot);
KIVO_COMPONENT(KitManager);
KIVO_COMPONENT(KitDraggableManager);
KIVO_COMPONENT(KitDraggable);
KIVO_METHOD(KitManager, KitUndo);
KIVO_METHOD(KitManager, SetKitArrange);
// CircuitModuleItemContainer registers a RotateCircuit too, so the method name alone doesn't tell
// which class is meant. Keep both lines, as neither stands in for the other.
KIVO_METHOD(KitManager, RotateCircuit);
KIVO_COMPONENT(ArduinoLed);
KIVO_METHOD(ArduinoLed, TurnOnArduinoLed);
KIVO_METHOD(ArduinoLed, TurnOffArduinoLed);
KIVO_COMPONENT(ArduinoLight);
KIVO_COMPONENT(ButtonSwitch);
KIVO_METHOD(ButtonSwitch, SetButton);
KIVO_COMPONENT(PushButtonSwitch);
KIVO_COMPONENT(Buzzer);
KIVO_COMPONENT(DotMatrix);
KIVO_COMPONENT(LCD);
// Written out by hand because a cast is needed to choose the Write that takes a std::string; the
// macro's two arguments leave no room for a signature. Register gets only the text "Write" and the
// invoker, so the class is known solely through the member pointer's type. The bool exists to make
// the call run during initialisation, and its name joins class and method to stay unique in the
// namespace.
inline const bool kivoMethodRegistered_LCD_Write = ::engine::MethodRegistry::Register(
    "Write", ::engine::detail::MakeInvoker(static_cast<void (LCD::*)(std::string)>(&LCD::Write)));
KIVO_COMPONENT(LED);
KIVO_COMPONENT(MP3);
KIVO_COMPONENT(MotorFan);
KIVO_METHOD(MotorFan, Operate);
KIVO_COMPONENT(WaterPumpMotor);
KIVO_COMPONENT(NeoPixel);
KIVO_METHOD(NeoPixel, Black);
KIVO_COMPONENT(RGBLED);
KIVO_COMPONENT(PhotoresistorSensor);
KIVO_COMPONENT(SoilMoistureSensor);
KIVO_COMPONENT(IRSensor);
KIVO_COMPONENT(UltrasonicSensor);
KIVO_COMPONENT(DustSensor);
KIVO_COMPONENT(THSensor);
KIVO_COMPONENT(NonContactThermometer);
KIVO_COMPONENT(ServoMotor);
KIVO_COMPONENT(ColorSensorView);
KIVO_METHOD(ColorSensorView, OnSliderValueChanged);
KIVO_COMPONENT(ModuleChapterSensorMonitorContainer);
KIVO_METHOD(ModuleChapterSensorMonitorContainer, OpenOrCloseMonitorWindow);
// SensorValueSlider has method lines but no component line in this file, so these two entries make
// its functions callable by name without offering the type itself as a component here.
KIVO_METHOD(SensorValueSlider, SetSensorSliderContainerWidth);
KIVO_METHOD(SensorValueSlider, SetActiveSliderContainerGameObject);
KIVO_COMPONENT(LightSensorView);
KIVO_COMPONENT(UltraSensorView);
KIVO_COMPONENT(DustSensorView);
KIVO_COMPONENT(MoistureSensorView);
KIVO_COMPONENT(HumiditySensorView);
KIVO_COMPONENT(TemperatureSensorView);
KIVO_COMPONENT(IRSensorView);
KIVO_COMPONENT(TimerIf);
KIVO_METHOD(TimerIf, SetTimer);
KIVO_METHOD(TimerIf, ResetTimer);
KIVO_COMPONENT(CircuitItem);
KIVO_COMPONENT(CircuitModuleItemContainer);
KIVO_METHOD(CircuitModuleItemContainer, SetFowardOneStep);
KIVO_METHOD(CircuitModuleItemContainer, SetBackOneStep);
KIVO_METHOD(CircuitModuleItemContainer, RotateCircuit);
KIVO_COMPONENT(ModuleItem);
KIVO_COMPONENT(PartInformationPopupOpener);
KIVO_COMPONENT(DraggedImageCollider);
KIVO_COMPONENT(InGameToolTip);
KIVO_COMPONENT(ToolTipContainer);
KIVO_COMPONENT(OperatingEnvironment);
KIVO_COMPONENT(SimulationNeopixel);
// Besides being a component, CourseState owns the static ExecutionStatusChanged event that
// Arduino::OnEnable subscribes to, which is why the board needs no reference to a CourseState
// object.
KIVO_COMPONENT(CourseState);
KIVO_COMPONENT(Execution);
KIVO_COMPONENT(ColorPadContainer);
KIVO_COMPONENT(InputFieldButton);
KIVO_METHOD(ColorPadContainer, CloseColorPad);
KIVO_METHOD(InputFieldButton, OnClick);
KIVO_COMPONENT(IntNumberPad);
KIVO_COMPONENT(FloatNumberPad);
KIVO_COMPONENT(LoopNumberPad);
KIVO_COMPONENT(DotMatrixPad);
KIVO_COMPONENT(ColorPad);
KIVO_COMPONENT(InputPadController);
// As with SensorValueSlider, only methods of InputPad are entered here. The concrete pads have
// their own component lines above.
KIVO_METHOD(InputPad, InputKey);
KIVO_METHOD(InputPad, Close);
// Backspace is entered once for each of the three number pads, since each entry is tied to the
// class named in it. A further pad with its own Backspace needs its own line.
KIVO_METHOD(IntNumberPad, Backspace);
KIVO_METHOD(FloatNumberPad, Backspace);
KIVO_METHOD(LoopNumberPad, Backspace);
KIVO_METHOD(InputPadController, ClosePad);
KIVO_COMPONENT(ToggleSwitch);
KIVO_COMPONENT(FoldButton);
KIVO_COMPONENT(LoopInfoText);
KIVO_COMPONENT(BlockExplainViewController);
KIVO_METHOD(ToggleSwitch, Toggle);
KIVO_METHOD(FoldButton, OnPressButton);
KIVO_METHOD(BlockExplainViewController, Hide);
KIVO_COMPONENT(Block);
KIVO_COMPONENT(BlockFooter);
KIVO_COMPONENT(BlockWrite);
KIVO_COMPONENT(BlockBuzzer);
KIVO_COMPONENT(BlockDelay);
KIVO_COMPONENT(BlockLoop);
KIVO_COMPONENT(BlockAnalogWriteCurriculum);
KIVO_COMPONENT(BlockDelayCurriculum);
KIVO_COMPONENT(BlockLoopCurriculum);
KIVO_COMPONENT(CreatorBlock);
KIVO_COMPONENT(CreatedBlock);
KIVO_COMPONENT(InnerBlockZone);
KIVO_COMPONENT(MainBlockZone);
// A new component needs both its header among the includes above and a line in this list;
// including the header alone registers nothing.
KIVO_COMPONENT(DeleteBlockZone);
}  // namespace KIVO
