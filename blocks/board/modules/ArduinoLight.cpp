// ArduinoLight: the on picture follows the pin.
#include "blocks/board/modules/ArduinoLight.h"

#include "blocks/board/modules/ViewText.h"

namespace KIVO {

void ArduinoLight::DigitalWrite(bool high) {
  engine::GameObject* picture = light_on.Get();
  if (!picture) {
    LogTemplateFault("light_on is not set");
    return;
  }
  picture->SetActive(high);
  isOn = high;
  ReportChange("isOn " + ViewText::Of(isOn));
}

}  // namespace KIVO
