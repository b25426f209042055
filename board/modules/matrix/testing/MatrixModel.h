// Dot matrices for board models built in code (tests and fixtures): each with its 64 LED children in row
// order, as the templates have them, sharing one lit and one dark material.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/core/BoardModelBuilder.h"
#include "board/modules/matrix/DotMatrix.h"
#include "platform/device/render/Renderer.h"

namespace Simulation::testing {

// A matrix on the model, wired to pin when pin >= 0.
inline DotMatrix* AddDotMatrix(BoardModelBuilder& model, const std::string& name, const std::shared_ptr<engine::Material>& on,
                               const std::shared_ptr<engine::Material>& off, int pin = -2) {
  engine::GameObject* object = model.AddObject(name);
  for (int i = 0; i < DotMatrix::TOTAL_LED_COUNT; ++i) {
    engine::GameObject* child = engine::GameObject::Create(name + "_" + std::to_string(i), object);
    child->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(off);
    auto* led = child->AddComponent<DotMatrixLed>();
    led->mat_turnOn = on;
    led->mat_turnOff = off;
  }
  auto* matrix = object->AddComponent<DotMatrix>();
  if (pin >= 0) model.WireDigital(pin, object);
  return matrix;
}

// Matrices M0, M1, … chained in order, the first on pin.
inline std::vector<DotMatrix*> AddDotMatrixChain(BoardModelBuilder& model, int count, int pin,
                                                 const std::shared_ptr<engine::Material>& on,
                                                 const std::shared_ptr<engine::Material>& off) {
  std::vector<DotMatrix*> chain;
  for (int i = 0; i < count; ++i) {
    chain.push_back(AddDotMatrix(model, "M" + std::to_string(i), on, off, i == 0 ? pin : -2));
    if (i > 0) chain[static_cast<size_t>(i) - 1]->connectedModule = chain.back();
  }
  return chain;
}

}  // namespace Simulation::testing
