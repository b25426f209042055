// Builds a board model in code, the same tree a board template describes (board/README.md): a root
// with Simulation.Arduino, the on-board LED "Board_LED" as its defaultLed, and module objects as children
// of the root. Everything is added while the root is inactive; Build activates it, so every Awake sees
// complete fields, as after Instantiate. For tests and fixtures.
//
//   BoardModelBuilder model("Board");
//   Led* led = model.AddLed("Led_7");
//   model.WireDigital(7, led->gameObject());
//   Arduino* board = model.Build()->GetComponent<Arduino>();
//   board->Initialize();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "board/core/Arduino.h"
#include "board/modules/led/Led.h"
#include "board/modules/led/RgbLed.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"

namespace Simulation {

class BoardModelBuilder {
 public:
  // The emission colour of the builder's lit LED material.
  static constexpr engine::Color LED_EMISSION{1, 0.25f, 0.125f, 1};

  explicit BoardModelBuilder(std::string name = "Arduino");

  engine::GameObject* root() const { return root_; }
  Arduino* arduino() const { return arduino_; }
  Led* onBoardLed() const { return onBoardLed_; }

  // The lit and dark materials every LED of this model shares (as the assets of a template are shared).
  const std::shared_ptr<engine::Material>& ledOnMaterial() const { return ledOn_; }
  const std::shared_ptr<engine::Material>& ledOffMaterial() const { return ledOff_; }

  // A new child of the root.
  engine::GameObject* AddObject(std::string_view name);
  template <class T>
  T* AddModule(std::string_view name) {
    return AddObject(name)->AddComponent<T>();
  }
  // An LED with its lens mesh on its own object, using the shared materials.
  Led* AddLed(std::string_view name);
  RgbLed* AddRgbLed(std::string_view name);
  RgbLedPin* AddRgbLedPin(std::string_view name, RgbLed* led, char rgb);

  // Wiring entries, in call order; none, or an object without a module, makes a bad entry on purpose.
  BoardModelBuilder& WireDigital(int pinNumber, engine::GameObject* object);
  BoardModelBuilder& WireAnalog(int analogIndex, engine::GameObject* object);
  BoardModelBuilder& AddInputModuleObject(engine::GameObject* object);

  // Places the model under parent (a root of the active scene without one) and activates it.
  engine::GameObject* Build(engine::Transform* parent = nullptr);

 private:
  template <class T>
  T* AddLight(std::string_view name);

  engine::GameObject* root_;
  Arduino* arduino_;
  Led* onBoardLed_;
  std::shared_ptr<engine::Material> ledOn_;
  std::shared_ptr<engine::Material> ledOff_;
};

}  // namespace Simulation
