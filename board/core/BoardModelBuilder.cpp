// The code-built board model.
#include "board/core/BoardModelBuilder.h"

#include "platform/core/objects/Transform.h"
#include "platform/device/render/Renderer.h"

namespace Simulation {

// Assembles an inactive object tree around one board component and switches it on in Build. The
// root and both materials must exist before the on-board LED is added, since the LED becomes a
// child of the root and takes the materials. The wiring calls only append to the board's template
// lists and check nothing, so a null object or a repeated pin stays there until Initialize judges
// it.
BoardModelBuilder::BoardModelBuilder(std::string name)
    : root_(engine::GameObject::Create(std::move(name))),
      ledOn_(std::make_shared<engine::Material>()),
      ledOff_(std::make_shared<engine::Material>()) {
  root_->SetActive(false);  // nothing awakes before Build
  ledOn_->name = "Led_On";
  ledOn_->SetColor("_EmissionColor", LED_EMISSION);
  ledOff_->name = "Led_Off";
  arduino_ = root_->AddComponent<Arduino>();
  onBoardLed_ = AddLed("Board_LED");
  arduino_->defaultLed = onBoardLed_;
}

engine::GameObject* BoardModelBuilder::AddObject(std::string_view name) {
  return engine::GameObject::Create(std::string(name), root_);
}

// A light on its own object with its lens, showing the shared dark material until it is lit.
template <class T>
T* BoardModelBuilder::AddLight(std::string_view name) {
  // The lens is added first so that the light can be given a reference to it.
  engine::GameObject* object = AddObject(name);
  auto* lens = object->AddComponent<engine::MeshRenderer>();
  lens->SetSharedMaterial(ledOff_);
  auto* light = object->AddComponent<T>();
  light->meshRenderer = lens;
  light->mat_turnOn = ledOn_;
  light->mat_turnOff = ledOff_;
  return light;
}

Led* BoardModelBuilder::AddLed(std::string_view name) { return AddLight<Led>(name); }

RgbLed* BoardModelBuilder::AddRgbLed(std::string_view name) { return AddLight<RgbLed>(name); }

// The pin sits on its own object and only points at the light; it reaches the board once that
// object is passed to a wiring call.
RgbLedPin* BoardModelBuilder::AddRgbLedPin(std::string_view name, RgbLed* led, char rgb) {
  auto* pin = AddModule<RgbLedPin>(name);
  pin->led = led;
  pin->rgb = rgb;
  return pin;
}

BoardModelBuilder& BoardModelBuilder::WireDigital(int pinNumber, engine::GameObject* object) {
  arduino_->digitalModulePairs.push_back({pinNumber, object});
  return *this;
}

BoardModelBuilder& BoardModelBuilder::WireAnalog(int analogIndex, engine::GameObject* object) {
  arduino_->analogModulePairs.push_back({analogIndex, object});
  return *this;
}

BoardModelBuilder& BoardModelBuilder::AddInputModuleObject(engine::GameObject* object) {
  arduino_->InputModuleObjects.emplace_back(object);
  return *this;
}

engine::GameObject* BoardModelBuilder::Build(engine::Transform* parent) {
  // Parented before activation, so that Awake already finds the model in its place in the tree.
  if (parent) root_->transform()->SetParent(parent, false);
  root_->SetActive(true);
  return root_;
}

}  // namespace Simulation
