// Every block editor component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterBlocksComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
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

namespace KIVO {

void RegisterBlocksComponents() {}

}  // namespace KIVO
