// Owns the selection of the 3D assembly view (the scene object "AssemblyController") and wires the
// handles to it: the move handles move the selected movable part, the rotate handle turns it, and
// both follow it on screen while shown.
#pragma once

#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "circuits/assembly3d/parts/Commands.h"
#include "circuits/assembly3d/parts/ScreenMarkers.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Fields.h"

namespace Circuit::Assembling {

class AssemblingController : public engine::Behaviour, public engine::Serializable {
 public:
  Commands::CommandInvoker invoker;  // never used: the 3D view has no undo
  engine::Ref<CircuitComponent> selectedComponent;
  Core::CIRCUIT_STATE State = Core::CIRCUIT_STATE::ASSEMBLE;  // not used
  engine::Ref<ComponentCanvasBehaviour> canvasMover;
  engine::Ref<PinIndicator> rotator;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;

  void SetMovers(bool show);
  void MoveComponent(engine::Vector3 delta, engine::Vector3 direction);
  void RotateComponent(engine::Vector3 rotation, engine::Vector3 direction);
  void OnDeleteComponent();
  void OnClickCheck();
  void OnClickCancel() {}
  void SelectDynamicComponent(CircuitComponent* component) { selectedComponent = engine::Ref<CircuitComponent>(component); }
  void SelectStaticComponent(CircuitComponent* component) { selectedComponent = engine::Ref<CircuitComponent>(component); }
};

}  // namespace Circuit::Assembling
