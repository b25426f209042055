// The sensor window of the simulation page: the sensor panels of the placed circuit in a window that
// slides in from the side. Only the panels whose part is in the circuit are shown.
#pragma once

#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "blocks/board/panels/SensorValueSlider.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Methods.h"
#include "platform/tween/Tween.h"

namespace KIVO {

class ModuleChapterSensorMonitorContainer : public engine::Behaviour {
 public:
  static constexpr float OPEN_X = -33, CLOSED_X = -700, SLIDE_SECONDS = 0.3f;
  // Kept for the window's states; nothing reads them.
  static constexpr engine::Color CONNECTED_COLOR{0, 0.6784314f, 0.92156863f, 1};
  static constexpr engine::Color DISCONNECTED_COLOR{0, 0, 0, 0.48235294f};

  // Every active panel below the window, gathered at creation; nothing reads the list.
  std::vector<engine::Ref<SensorValueSlider>> sensorValueSliders;
  // "Window/Button_Close": slides the window out.
  engine::Ref<DesignSystem::CustomButton> button_close;

  void OpenOrCloseMonitorWindow(bool isOpen);
  // The window's first child slides to OPEN_X or CLOSED_X.
  void PlayOpenCloseAnimation(bool isOpen);
  // Each child of "Window/SensorValueSliderContainer" is shown when the circuit has a direct child
  // named as it is without "Slider_"; none (no circuit) hides them all.
  void SetChapterSensor(engine::Transform* circuit);

  void Awake() override;

 private:
  engine::Tween slide_;
};

}  // namespace KIVO
