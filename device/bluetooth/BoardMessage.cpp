/*
 * Turns a board's text such as "u_25" into calls on the shared sensor state or the Bluetooth
 * manager. HandleBoardMessage splits the text at underscores, takes the first field as the tag and
 * reads the following ones as integers, then the rules choose between the LE and the classic
 * handler. Tags that the chosen handler does not know are ignored.
 */
#include "device/bluetooth/BoardMessage.h"

#include <string>
#include <vector>

#include "app/util/Util_Convert.h"
#include "blocks/board/hub/GlobalStateManager.h"
#include "blocks/runner/Execution.h"
#include "device/bluetooth/Bluetooth.h"

namespace KIVO {
namespace {

// The views point into text and are valid only as long as it is. Empty fields are kept, so even an
// empty text yields one field and the handlers can read fields[0].
std::vector<std::string_view> SplitFields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t end = text.find('_', start);
    fields.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return fields;
}

using Setter = void (GlobalStateManager::*)(float);

// A null result means the tag carries no single reading, and HandleLE then tries its other tags.
Setter SingleReading(std::string_view tag) {
  if (tag == "u") return &GlobalStateManager::SetUltraSensorValue;
  if (tag == "p") return &GlobalStateManager::SetLightSensorValue;
  if (tag == "m") return &GlobalStateManager::SetMoistureSensorValue;
  if (tag == "t") return &GlobalStateManager::SetTemperatureSensorValue;
  if (tag == "h") return &GlobalStateManager::SetHumiditySensorValue;
  if (tag == "d") return &GlobalStateManager::SetDustSensorValue;
  if (tag == "i") return &GlobalStateManager::SetIRSensorValue;
  return nullptr;
}

void HandleLE(const std::vector<std::string_view>& fields, const std::vector<int>& values,
              BluetoothManager* manager) {
  GlobalStateManager* hub = &GlobalStateManager::Instance();
  std::string_view tag = fields[0];
  if (Setter set = SingleReading(tag)) {
    if (values.size() >= 1) (hub->*set)(static_cast<float>(values[0]));
  } else if (tag == "c") {
    // Checked before the first setter, so a short message changes none of the three channels.
    if (values.size() < 3) return;
    hub->SetColorSensorValueR(static_cast<float>(values[0]));
    hub->SetColorSensorValueG(static_cast<float>(values[1]));
    hub->SetColorSensorValueB(static_cast<float>(values[2]));
  } else if (tag == "z") {
    IBopliController* controller = hub->BopliController();
    if (values.size() < 2 || !controller) return;
    controller->ReceiveValue(values[0], values[1]);
  } else if (tag == "e") {
    if (manager) manager->StopSendCommand();
  }
}

void HandleClassic(const std::vector<std::string_view>& fields, const std::vector<int>& values,
                   BluetoothManager* manager) {
  std::string_view tag = fields[0];
  if (tag == "e") {
    if (manager) manager->StopSendCommand();
    return;
  }
  // Readings count only while an Execution exists; the stop message above works without one.
  if ((tag != "c" && tag != "u") || values.empty() || !Execution::Instance()) return;
  GlobalStateManager* hub = &GlobalStateManager::Instance();
  // Here "c_120" sets the light sensor to 120, whereas HandleLE reads c as three colour values.
  if (tag == "c") hub->SetLightSensorValue(static_cast<float>(values[0]));
  else hub->SetUltraSensorValue(static_cast<float>(values[0]));
}

}  // namespace

void HandleBoardMessage(std::string_view text, BOARD_MESSAGE_RULES rules, BluetoothManager* manager) {
  std::vector<std::string_view> fields = SplitFields(text);
  std::vector<int> values;
  // Only the first three values are ever read; the rest are ignored.
  for (size_t i = 1; i < fields.size() && i <= 3; ++i)
    values.push_back(Util_Convert::StringToInt(fields[i], 0));
  if (rules == BOARD_MESSAGE_RULES::LE) HandleLE(fields, values, manager);
  else HandleClassic(fields, values, manager);
}

}  // namespace KIVO
