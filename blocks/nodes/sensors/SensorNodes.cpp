// The sensor nodes.
#include "blocks/nodes/sensors/SensorNodes.h"

#include "blocks/board/BlockText.h"
#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/board/modules/Sensors.h"
#include "blocks/nodes/NodeInputs.h"

namespace KIVO {

namespace {

engine::Task<BlockValue> ReadDigital(Node& node, Node& pinInput) {
  const int pin = co_await IntInput(pinInput);
  Arduino* board = BoardOf(node);
  // Without a board the answer is the text "false", not an absent value, so callers get a value
  // whenever the flag is up.
  co_return board ? board->DigitalRead(pin, false) : "false";
}

engine::Task<BlockValue> ReadAnalog(Node& node, Node& pinInput) {
  const int pin = co_await IntInput(pinInput);
  Arduino* board = BoardOf(node);
  co_return board ? board->AnalogRead(pin) : "0";
}

// The part T of a table entry, or none (an empty entry or one without that part).
template <class T>
T* PartOf(Module* entry) {
  // The part is looked up on the entry's game object, so it need not be the Module component
  // itself.
  return entry ? entry->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

engine::Task<BlockValue> DigitalReadNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await ReadDigital(*this, Child(0));
}

engine::Task<BlockValue> GetButtonSwitchInputNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  co_return co_await ReadDigital(*this, Child(0));
}

engine::Task<BlockValue> EchoSensorNode::GetValue() {
  if (!IsOperating()) co_return std::nullopt;
  const int trigger = co_await IntInput(Child(0));
  const int echo = co_await IntInput(Child(1));
  Arduino* board = BoardOf(*this);
  Module* atTrigger = board ? board->GetDigitalModuleByPin(trigger) : nullptr;
  Module* atEcho = board ? board->GetDigitalModuleByPin(echo) : nullptr;
  // Compares the modules by identity. Pins 7 and 8 on one sensor pass, while 7 with a pump at 9
  // gives "0". Two empty entries are equal as well, so they get past this line and are caught by
  // the null test below.
  if (atTrigger != atEcho) co_return "0";
  if (!atTrigger) co_return std::nullopt;
  // Any module that covers both pins is asked, not just an ultrasonic one; one without a distance
  // answers absent.
  co_return atTrigger->CustomRead();
}

// No flag test here, so the pin is read even after the program has been stopped.
engine::Task<BlockValue> BrightSensorNode::GetValue() { co_return co_await ReadAnalog(*this, Child(0)); }

engine::Task<BlockValue> SoilSensorNode::GetValue() { co_return co_await ReadAnalog(*this, Child(0)); }

engine::Task<BlockValue> IRSensorNode::GetValue() { co_return co_await ReadAnalog(*this, Child(0)); }

engine::Task<BlockValue> DHTSensorNode::GetValue() {
  // Child 1 runs before child 0; the tests fix this order.
  const int pin = co_await IntInput(Child(1));
  const BlockValue kind = co_await Child(0).GetValue();
  Arduino* board = BoardOf(*this);
  THSensor* sensor = PartOf<THSensor>(board ? board->GetDigitalModuleByPin(pin) : nullptr);
  if (!sensor) co_return std::nullopt;
  // An absent kind is passed on as an empty text, so the sensor is asked in any case.
  co_return sensor->GetSensorValue(kind.value_or(""));
}

engine::Task<BlockValue> DustSensorNode::GetValue() {
  const int ledPin = co_await IntInput(Child(0));
  const int outputPin = co_await IntInput(Child(1));
  Arduino* board = BoardOf(*this);
  // The two pins index different tables, digital for the LED and analog for the output. PartOf
  // reduces each entry to its dust sensor before the comparison, so two different modules without
  // one both become null and give absent, where EchoSensorNode would answer "0".
  DustSensor* atLed = PartOf<DustSensor>(board ? board->GetDigitalModuleByPin(ledPin) : nullptr);
  DustSensor* atOutput = PartOf<DustSensor>(board ? board->GetAnalogModuleByPin(outputPin) : nullptr);
  if (atLed != atOutput) co_return "0";
  if (!atLed) co_return std::nullopt;
  co_return atLed->GetSensorValue();
}

engine::Task<BlockValue> NonContactThermometerNode::GetValue() {
  // The result is dropped, but the child still has to run for whatever it does or waits for.
  co_await Child(0).GetValue();
  // Read straight from the hub without asking for a board, so no pin or module can change the
  // answer.
  co_return BlockText::FromFloat(GlobalStateManager::Instance().TemperatureSensorValue());
}

}  // namespace KIVO
