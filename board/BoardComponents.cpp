// Every board component that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterBoardComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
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
#include "platform/Components.h"

namespace KIVO {

void RegisterBoardComponents() {
  engine::RegisterEngineComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace Simulation {
SIMULATION_COMPONENT(Arduino);
SIMULATION_COMPONENT(DigitalPin);
SIMULATION_COMPONENT(PwmPin);
SIMULATION_COMPONENT(DhtSensor);
SIMULATION_COMPONENT(Joystick);
SIMULATION_COMPONENT(JoystickAxis);
SIMULATION_COMPONENT(TactSwitch);
SIMULATION_COMPONENT(TiltSensor);
SIMULATION_COMPONENT(IrSensor);
SIMULATION_COMPONENT(PhotoresistorSensor);
SIMULATION_COMPONENT(SoilMoistureSensor);
SIMULATION_COMPONENT(SoundSensor);
SIMULATION_COMPONENT(WaterLevelSensor);
}  // namespace Simulation

KIVO_COMPONENT(Potentiometer);

namespace Simulation {
SIMULATION_COMPONENT(UltrasonicSensor);
}  // namespace Simulation

KIVO_COMPONENT(UltrasonicSensorTrig);
KIVO_COMPONENT(UltrasonicSensorEcho);

namespace Simulation {
SIMULATION_COMPONENT(Bluetooth);
SIMULATION_COMPONENT(BluetoothSource);
KIVO_COMPONENT(InputTouchRouting);
SIMULATION_COMPONENT(ButtonSource);
SIMULATION_COMPONENT(IrSource);
}  // namespace Simulation

KIVO_COMPONENT(UltrasonicSource);
KIVO_COMPONENT(WaterLevelSource);
KIVO_COMPONENT(ImageRotater);
KIVO_COMPONENT(InputSourceContainer);
KIVO_COMPONENT(Joystick);
KIVO_COMPONENT(JoystickSource);
KIVO_COMPONENT(KnobSource);
KIVO_COMPONENT(TiltSource);

namespace Simulation {
SIMULATION_COMPONENT(SliderSource);
}  // namespace Simulation

KIVO_COMPONENT(CdsSource);
KIVO_COMPONENT(Dht11Source);

namespace Simulation {
SIMULATION_COMPONENT(SoundSource);
}  // namespace Simulation

KIVO_COMPONENT(SoilMoistureSource);

namespace Simulation {
SIMULATION_COMPONENT(PiezoBuzzer);
SIMULATION_COMPONENT(Lcd);
}  // namespace Simulation

KIVO_COMPONENT(LcdPixel);
KIVO_COMPONENT(LcdCharacter);

namespace Simulation {
SIMULATION_COMPONENT(Led);
SIMULATION_COMPONENT(RgbLed);
SIMULATION_COMPONENT(RgbLedPin);
SIMULATION_COMPONENT(DotMatrixLed);
SIMULATION_COMPONENT(DotMatrix);
SIMULATION_COMPONENT(ServoMotor);
SIMULATION_COMPONENT(MotorDriver);
SIMULATION_COMPONENT(NeoPixelLed);
SIMULATION_COMPONENT(MoodLampAcrylPlane);
SIMULATION_COMPONENT(NeoPixel);
SIMULATION_COMPONENT(AFMotor);
SIMULATION_COMPONENT(NineOneShield);
}  // namespace Simulation

KIVO_COMPONENT(SimulationBot);
