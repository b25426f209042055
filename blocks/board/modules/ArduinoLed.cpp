// ArduinoLed: emission keyword and light object.
#include "blocks/board/modules/ArduinoLed.h"

namespace KIVO {

// Material and light are independent: when one is not set it is skipped and the other still acts.
void ArduinoLed::TurnOnArduinoLed() {
  if (arduinoLedMaterial) arduinoLedMaterial->EnableKeyword(EMISSION_KEYWORD);
  if (engine::GameObject* object = light.Get()) object->SetActive(true);
}

// No on or off state is kept, so a repeated call just sets the same values again.
void ArduinoLed::TurnOffArduinoLed() {
  if (arduinoLedMaterial) arduinoLedMaterial->DisableKeyword(EMISSION_KEYWORD);
  if (engine::GameObject* object = light.Get()) object->SetActive(false);
}

void ArduinoLed::Fields(engine::FieldVisitor& v) {
  v.Field("arduinoLedMaterial", arduinoLedMaterial);
  v.Field("light", light);
}

}  // namespace KIVO
