// Every board component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterBoardComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
#include "board/BoardComponents.h"

#include "board/core/Arduino.h"
#include "board/core/Pins.h"
#include "board/modules/led/Led.h"
#include "board/modules/led/RgbLed.h"
#include "board/inputs/modules/DhtSensor.h"
#include "board/inputs/modules/JoystickModule.h"
#include "board/inputs/modules/SensorModules.h"
#include "board/inputs/modules/UltrasonicSensor.h"
#include "board/inputs/serial/Bluetooth.h"
#include "board/inputs/serial/BluetoothSource.h"
#include "board/inputs/setup/InputTouchRouting.h"
#include "board/inputs/sources/ButtonSource.h"
#include "board/inputs/sources/DragTargetSources.h"
#include "board/inputs/sources/ImageRotater.h"
#include "board/inputs/sources/InputSource.h"
#include "board/inputs/sources/Joystick.h"
#include "board/inputs/sources/RotarySources.h"
#include "board/inputs/sources/SliderSources.h"
#include "board/inputs/sources/SoilMoistureSource.h"
#include "board/modules/buzzer/PiezoBuzzer.h"
#include "board/modules/lcd/Lcd.h"
#include "board/modules/matrix/DotMatrix.h"
#include "board/modules/motors/Motors.h"
#include "board/modules/neopixel/NeoPixel.h"
#include "board/robot/Shields.h"
#include "board/robot/SimulationBot.h"

namespace KIVO {

void RegisterBoardComponents() {}

}  // namespace KIVO
