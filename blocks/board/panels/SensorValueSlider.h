// The sensor panels of the block board's sensor window: each couples a slider and a value label to one
// reading of the sensor-value hub. Moving the slider writes the hub; every change of the reading (from
// the slider or a real board) updates the label, not the slider. A panel follows the hub only while
// it is enabled, and subscribes once per enable.
#pragma once

#include "blocks/board/hub/GlobalStateManager.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Methods.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class SensorValueSlider : public engine::Behaviour {
 public:
  // Bound at creation: the slider on the panel's object, "ValueField/Text_SensorValue",
  // "Image_Background", "SliderContainer" and the panel's own rectangle.
  engine::Ref<engine::Slider> slider_sensorValue;
  engine::Ref<engine::Text> text_sensorValue;
  engine::Ref<engine::Image> image_background;
  engine::Ref<engine::GameObject> sliderContainer;
  engine::Ref<engine::RectTransform> sensorValueSliderContainerRectTransform;

  // The hub's reading changed: the label shows it.
  virtual void SensorValueChanged(GlobalStateManager* sender, const engine::EventArgs& e) = 0;
  // The slider moved: the hub's reading takes the value.
  virtual void OnSliderValueChanged(float value) = 0;

  // The panel's width; its height stays.
  void SetSensorSliderContainerWidth(float width);
  // A connected board supplies the readings, so the slider is hidden then.
  void SetActiveSliderContainerGameObject(bool isBluetoothConnected);
  void SetBackgroundColor(float r, float g, float b, float a);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The hub event of the panel's reading.
  virtual GlobalStateManager::ChangedEvent& HubEvent() = 0;

 private:
  engine::ListenerId hubListener_ = 0;
};

// One hub reading: its event, its read and its write.
struct HubReading {
  GlobalStateManager::ChangedEvent GlobalStateManager::*event;
  float (GlobalStateManager::*read)() const;
  void (GlobalStateManager::*write)(float);
};

// A panel of one reading; the seven panels differ only in theirs.
class HubReadingSlider : public SensorValueSlider {
 public:
  void SensorValueChanged(GlobalStateManager* sender, const engine::EventArgs& e) override;
  void OnSliderValueChanged(float value) override;

 protected:
  explicit HubReadingSlider(const HubReading& reading) : reading_(reading) {}
  GlobalStateManager::ChangedEvent& HubEvent() override;

 private:
  const HubReading& reading_;
};

class LightSensorView : public HubReadingSlider {
 public:
  LightSensorView();
};

class UltraSensorView : public HubReadingSlider {
 public:
  UltraSensorView();
};

class DustSensorView : public HubReadingSlider {
 public:
  DustSensorView();
};

class MoistureSensorView : public HubReadingSlider {
 public:
  MoistureSensorView();
};

class HumiditySensorView : public HubReadingSlider {
 public:
  HumiditySensorView();
};

class TemperatureSensorView : public HubReadingSlider {
 public:
  TemperatureSensorView();
};

class IRSensorView : public HubReadingSlider {
 public:
  IRSensorView();
};

}  // namespace KIVO
