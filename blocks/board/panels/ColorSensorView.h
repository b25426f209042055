// The colour sensor's panel: three sliders write the hub's red, green and blue readings, and any
// change of the three updates all three labels. Like the other panels it follows the hub only while
// enabled.
#pragma once

#include "blocks/board/hub/GlobalStateManager.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class ColorSensorView : public engine::Behaviour {
 public:
  // "ValueField/SensorValueR", "…G", "…B".
  engine::Ref<engine::Text> text_R, text_G, text_B;
  // "Sliders/slider controllerR", "…G", "…B".
  engine::Ref<engine::Slider> slider_R, slider_G, slider_B;

  void SensorValueChanged(GlobalStateManager* sender, const engine::EventArgs& e);
  void OnSliderValueChanged_R(float value);
  void OnSliderValueChanged_G(float value);
  void OnSliderValueChanged_B(float value);
  // Writes the hub's temperature reading; none of the panel's sliders is routed here.
  void OnSliderValueChanged(float value);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ListenerId hubListener_ = 0;
};

}  // namespace KIVO
