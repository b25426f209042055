// CircuitItem: binding, showing by state, wire colours and the option group's opacity.
#include "blocks/board/pictures/CircuitItem.h"

#include "app/util/GameObjectExtension.h"
#include "app/ui/palette/KIVOColor.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {


// Binds one circuit picture and drives its look. Initialize finds the drawing and the option
// group, then records the wires, their colours and the pin labels, so until it has run the setters
// have nothing to act on. SetCircuitItem turns the stored state into visibility, while the pin,
// wire and opacity setters work inside the option group and leave that state alone. References are
// checked before use, so a picture without an option group skips those steps.
engine::Color CircuitItem::GreyedWireColor() { return KIVOColor::grey_100(); }

void CircuitItem::Initialize() {
  GameObjectExtension::LinkGameObject(transform(), "ModuleImage", image_circuit);
  engine::GameObject* group = nullptr;
  GameObjectExtension::LinkGameObject(transform(), "Option", group);
  if (!group) return;
  option = group;
  for (engine::LineRenderer* wire : group->GetComponentsInChildren<engine::LineRenderer>(true)) {
    jumperWires.emplace_back(wire);
    jumperWireColor.push_back(wire->startColor);
  }
  engine::Transform* options = group->transform();
  for (int i = 0; i < options->childCount(); ++i) {
    engine::GameObject* child = options->GetChild(i)->gameObject();
    if (child->name.find("Pin") != std::string::npos) pinInfoObjects.emplace_back(child);
  }
}

void CircuitItem::SetCircuitItem() {
  const bool shown = IsCircuitAssembled();
  if (engine::GameObject* image = image_circuit.Get()) image->SetActive(shown);
  if (engine::GameObject* group = option.Get()) group->SetActive(shown);
}

void CircuitItem::SetActivePinInfo(bool isActive) {
  for (const auto& pin : pinInfoObjects)
    if (engine::GameObject* label = pin.Get()) label->SetActive(isActive);
}

void CircuitItem::SetJumperWireColor(bool isActive) {
  for (size_t i = 0; i < jumperWires.size(); ++i) {
    engine::LineRenderer* wire = jumperWires[i].Get();
    if (!wire) continue;
    // Greying overwrites the wire's own colour, so the way back is the captured one; a wire with
    // no captured entry stays grey.
    const engine::Color color = isActive && i < jumperWireColor.size() ? jumperWireColor[i] : GreyedWireColor();
    wire->startColor = wire->endColor = color;
  }
}

void CircuitItem::SetCanvasGroupInOption(float alpha) {
  engine::GameObject* group = option.Get();
  if (!group) return;
  auto* fader = group->GetComponent<engine::CanvasGroup>();
  if (!fader) fader = group->AddComponent<engine::CanvasGroup>();
  fader->alpha = alpha;
}

void CircuitItem::Fields(engine::FieldVisitor& v) {
  v.Field("currentCircuitState", currentCircuitState);
  v.Field("circuitDescription", circuitDescription);
}

}  // namespace KIVO
