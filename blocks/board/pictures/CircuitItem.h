// The circuit picture of one part: its drawing ("ModuleImage"), everything drawn around it ("Option":
// wires, pin labels and the extra pictures of its module view) and its assembly state. The module views
// ask it whether they may act; the assembler and the simulation page set its state.
#pragma once

#include <string>
#include <vector>

#include "blocks/BlocksEnum.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class CircuitItem : public engine::Behaviour, public engine::Serializable {
 public:
  Enum::CIRCUIT_STATE currentCircuitState = Enum::CIRCUIT_STATE::ASSEMBLED;
  // Localisation key of the part's description; may be empty.
  std::string circuitDescription;

  engine::Ref<engine::GameObject> image_circuit;
  engine::Ref<engine::GameObject> option;
  // Every line renderer under option, with its start colour as captured by Initialize, index for index.
  std::vector<engine::Ref<engine::LineRenderer>> jumperWires;
  std::vector<engine::Color> jumperWireColor;
  // The direct children of option whose names contain "Pin".
  std::vector<engine::Ref<engine::GameObject>> pinInfoObjects;

  // Binds the drawing and the option group and appends the wires and pin labels: once per picture.
  void Initialize();
  // ASSEMBLED shows the drawing and the option group; the other states hide both.
  void SetCircuitItem();
  bool IsCircuitAssembled() const { return currentCircuitState == Enum::CIRCUIT_STATE::ASSEMBLED; }
  void SetActivePinInfo(bool isActive);
  // true: every wire takes its captured colour back; false: every wire is greyed.
  void SetJumperWireColor(bool isActive);
  // The opacity of the whole option group; a group fader is added the first time.
  void SetCanvasGroupInOption(float alpha);

  // The palette's grey_100, which greyed wires take.
  static engine::Color GreyedWireColor();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace KIVO
