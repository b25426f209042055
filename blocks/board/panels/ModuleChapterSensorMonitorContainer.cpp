// The sensor window: its panels, its slide and the circuit's sensors.
#include "blocks/board/panels/ModuleChapterSensorMonitorContainer.h"

#include <string>

#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

namespace {

// Shows the sensor window's panels that match the placed circuit and slides the window in and out.
// SetChapterSensor strips this prefix from each panel's name and looks for a circuit child with
// the remaining name, so the match rests on object names alone. The close button and
// OpenOrCloseMonitorWindow both end in PlayOpenCloseAnimation, which keeps one running slide.
constexpr std::string_view PREFIX = "Slider_";

std::string WithoutPrefix(std::string name) {
  // Removes every occurrence, not just a leading one: "Slider_Slider_IRSensor" becomes "IRSensor".
  // Each pass shortens the name, so the loop ends.
  for (size_t at; (at = name.find(PREFIX)) != std::string::npos;) name.erase(at, PREFIX.size());
  return name;
}

bool HasDirectChild(const engine::Transform* circuit, const std::string& name) {
  if (!circuit) return false;
  for (int i = 0; i < circuit->childCount(); ++i)
    if (circuit->GetChild(i)->gameObject()->name == name) return true;
  return false;
}

}  // namespace

void ModuleChapterSensorMonitorContainer::Awake() {
  for (SensorValueSlider* panel : gameObject()->GetComponentsInChildren<SensorValueSlider>(false))
    sensorValueSliders.emplace_back(panel);
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  if (DesignSystem::CustomButton* close = button_close.Get())
    close->onClick.AddListener([this] { PlayOpenCloseAnimation(false); });
}

void ModuleChapterSensorMonitorContainer::OpenOrCloseMonitorWindow(bool isOpen) { PlayOpenCloseAnimation(isOpen); }

void ModuleChapterSensorMonitorContainer::PlayOpenCloseAnimation(bool isOpen) {
  if (transform()->childCount() == 0) return;
  auto* window = dynamic_cast<engine::RectTransform*>(transform()->GetChild(0));
  if (!window) return;
  // The running slide is killed first; otherwise closing during an opening would leave two tweens
  // pulling the window's x to different ends.
  slide_.Kill();
  slide_ = engine::tween::AnchorPosX(window, isOpen ? OPEN_X : CLOSED_X, SLIDE_SECONDS);
}

void ModuleChapterSensorMonitorContainer::SetChapterSensor(engine::Transform* circuit) {
  engine::GameObject* container = nullptr;
  GameObjectExtension::LinkGameObject(transform(), "Window/SensorValueSliderContainer", container);
  if (!container) return;
  engine::Transform* panels = container->transform();
  for (int i = 0; i < panels->childCount(); ++i) {
    engine::GameObject* panel = panels->GetChild(i)->gameObject();
    // Sets the state both ways, so a panel hidden for one circuit returns with the next that has
    // its part.
    panel->SetActive(HasDirectChild(circuit, WithoutPrefix(panel->name)));
  }
}

}  // namespace KIVO
