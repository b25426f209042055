// ColorSensorView: three channels, three sliders, three labels.
#include "blocks/board/panels/ColorSensorView.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/board/BlockText.h"

namespace KIVO {

// Couples three sliders and three labels to the hub's colour readings. Awake binds the widgets by
// path, and OnEnable then subscribes to the sliders and to the hub's single colour event. A slider
// move writes its channel to the hub, whose event comes back to SensorValueChanged and fills the
// labels, so the sliders never touch the labels directly. OnDisable takes both kinds of
// subscription down again.
void ColorSensorView::Awake() {
  GameObjectExtension::LinkComponent(transform(), "ValueField/SensorValueR", text_R);
  GameObjectExtension::LinkComponent(transform(), "ValueField/SensorValueG", text_G);
  GameObjectExtension::LinkComponent(transform(), "ValueField/SensorValueB", text_B);
  GameObjectExtension::LinkComponent(transform(), "Sliders/slider controllerR", slider_R);
  GameObjectExtension::LinkComponent(transform(), "Sliders/slider controllerG", slider_G);
  GameObjectExtension::LinkComponent(transform(), "Sliders/slider controllerB", slider_B);
}

// Subscribing does not fill the labels: they keep their text until the next colour change. A
// slider that was not found is skipped and the other channels still work.
void ColorSensorView::OnEnable() {
  if (engine::Slider* slider = slider_R.Get())
    slider->onValueChanged.AddListener([this](float value) { OnSliderValueChanged_R(value); });
  if (engine::Slider* slider = slider_G.Get())
    slider->onValueChanged.AddListener([this](float value) { OnSliderValueChanged_G(value); });
  if (engine::Slider* slider = slider_B.Get())
    slider->onValueChanged.AddListener([this](float value) { OnSliderValueChanged_B(value); });
  hubListener_ = GlobalStateManager::Instance().ColorSensorValueChanged.AddListener(
      [this](GlobalStateManager* sender, const engine::EventArgs& e) { SensorValueChanged(sender, e); });
}

void ColorSensorView::OnDisable() {
  // The hub's event is shared with other subscribers, so only this panel's id is removed; the
  // sliders below are cleared whole. Without this, each further enable would add a second set of
  // listeners.
  GlobalStateManager::Instance().ColorSensorValueChanged.RemoveListener(hubListener_);
  hubListener_ = 0;
  for (const auto* slider : {&slider_R, &slider_G, &slider_B})
    if (engine::Slider* s = slider->Get()) s->onValueChanged.RemoveAllListeners();
}

// The event does not say which channel changed, so all three are read again from the hub. The
// sliders are left alone, so a reading from elsewhere does not write itself back.
void ColorSensorView::SensorValueChanged(GlobalStateManager* /*sender*/, const engine::EventArgs& /*e*/) {
  const GlobalStateManager& hub = GlobalStateManager::Instance();
  if (engine::Text* label = text_R.Get()) label->text = BlockText::FromFloat(hub.ColorSensorValueR());
  if (engine::Text* label = text_G.Get()) label->text = BlockText::FromFloat(hub.ColorSensorValueG());
  if (engine::Text* label = text_B.Get()) label->text = BlockText::FromFloat(hub.ColorSensorValueB());
}

void ColorSensorView::OnSliderValueChanged_R(float value) { GlobalStateManager::Instance().SetColorSensorValueR(value); }
void ColorSensorView::OnSliderValueChanged_G(float value) { GlobalStateManager::Instance().SetColorSensorValueG(value); }
void ColorSensorView::OnSliderValueChanged_B(float value) { GlobalStateManager::Instance().SetColorSensorValueB(value); }

void ColorSensorView::OnSliderValueChanged(float value) { GlobalStateManager::Instance().SetTemperatureSensorValue(value); }

}  // namespace KIVO
