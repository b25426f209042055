// The single-reading sensor panels.
#include "blocks/board/panels/SensorValueSlider.h"

#include "app/util/GameObjectExtension.h"
#include "blocks/board/BlockText.h"

namespace KIVO {

namespace {

using Hub = GlobalStateManager;

// Couples each single-reading panel to the sensor hub through a table entry of three member
// pointers: the change event, the getter and the setter. The base class binds the widgets and
// handles subscribing, while HubReadingSlider applies its entry to the hub instance. A slider move
// calls the setter, and the hub's event then brings the new reading back to the label. Every entry
// must name three members of the same reading, or a panel would write one value and show another.
const HubReading LIGHT{&Hub::LightSensorValueChanged, &Hub::LightSensorValue, &Hub::SetLightSensorValue};
const HubReading ULTRA{&Hub::UltraSensorValueChanged, &Hub::UltraSensorValue, &Hub::SetUltraSensorValue};
const HubReading DUST{&Hub::DustSensorValueChanged, &Hub::DustSensorValue, &Hub::SetDustSensorValue};
const HubReading MOISTURE{&Hub::MoistureSensorValueChanged, &Hub::MoistureSensorValue, &Hub::SetMoistureSensorValue};
const HubReading HUMIDITY{&Hub::HumiditySensorValueChanged, &Hub::HumiditySensorValue, &Hub::SetHumiditySensorValue};
const HubReading TEMPERATURE{&Hub::TemperatureSensorValueChanged, &Hub::TemperatureSensorValue,
                             &Hub::SetTemperatureSensorValue};
const HubReading IR{&Hub::IRSensorValueChanged, &Hub::IRSensorValue, &Hub::SetIRSensorValue};

}  // namespace

void SensorValueSlider::Awake() {
  // The slider is looked up on the panel's own object, not below it like the other widgets, and
  // stays unbound when there is none.
  if (auto* slider = GetComponent<engine::Slider>()) slider_sensorValue = slider;
  GameObjectExtension::LinkComponent(transform(), "ValueField/Text_SensorValue", text_sensorValue);
  GameObjectExtension::LinkComponent(transform(), "Image_Background", image_background);
  GameObjectExtension::LinkGameObject(transform(), "SliderContainer", sliderContainer);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) sensorValueSliderContainerRectTransform = rect;
}

void SensorValueSlider::OnEnable() {
  if (engine::Slider* slider = slider_sensorValue.Get())
    slider->onValueChanged.AddListener([this](float value) { OnSliderValueChanged(value); });
  // The returned id is the only handle for taking this subscription back, so it is kept until
  // OnDisable.
  hubListener_ = HubEvent().AddListener(
      [this](GlobalStateManager* sender, const engine::EventArgs& e) { SensorValueChanged(sender, e); });
}

void SensorValueSlider::OnDisable() {
  // The id belongs to the event it came from, so HubEvent must return the same event here as in
  // OnEnable. It does, as a panel's reading is fixed at construction.
  HubEvent().RemoveListener(hubListener_);
  hubListener_ = 0;
  if (engine::Slider* slider = slider_sensorValue.Get()) slider->onValueChanged.RemoveAllListeners();
}

void SensorValueSlider::SetSensorSliderContainerWidth(float width) {
  if (engine::RectTransform* rect = sensorValueSliderContainerRectTransform.Get())
    rect->sizeDelta = engine::Vector2(width, rect->sizeDelta.y);
}

void SensorValueSlider::SetActiveSliderContainerGameObject(bool isBluetoothConnected) {
  if (engine::GameObject* container = sliderContainer.Get()) container->SetActive(!isBluetoothConnected);
}

void SensorValueSlider::SetBackgroundColor(float r, float g, float b, float a) {
  if (engine::Image* background = image_background.Get()) background->color = engine::Color(r, g, b, a);
}

void HubReadingSlider::SensorValueChanged(GlobalStateManager* /*sender*/, const engine::EventArgs& /*e*/) {
  if (engine::Text* label = text_sensorValue.Get())
    label->text = BlockText::FromFloat((GlobalStateManager::Instance().*reading_.read)());
}

// The label is not set here; the hub's change event does that through SensorValueChanged, the same
// path a board's reading takes.
void HubReadingSlider::OnSliderValueChanged(float value) { (GlobalStateManager::Instance().*reading_.write)(value); }

// Returns the hub's own event by reference, since a listener added to a copy would never be
// called.
GlobalStateManager::ChangedEvent& HubReadingSlider::HubEvent() { return GlobalStateManager::Instance().*reading_.event; }

// The base keeps a reference to the entry, not a copy, so what is passed must outlive the panel.
// The constants above live for the whole program.
LightSensorView::LightSensorView() : HubReadingSlider(LIGHT) {}
UltraSensorView::UltraSensorView() : HubReadingSlider(ULTRA) {}
DustSensorView::DustSensorView() : HubReadingSlider(DUST) {}
MoistureSensorView::MoistureSensorView() : HubReadingSlider(MOISTURE) {}
HumiditySensorView::HumiditySensorView() : HubReadingSlider(HUMIDITY) {}
TemperatureSensorView::TemperatureSensorView() : HubReadingSlider(TEMPERATURE) {}
IRSensorView::IRSensorView() : HubReadingSlider(IR) {}

}  // namespace KIVO
