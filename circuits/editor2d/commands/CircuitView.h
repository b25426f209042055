// The 2D editor's canvas (one per screen): the receiver the commands act on. It keeps its objects in four
// groups, "SelectedComponent", "DeSelectedComponents", "RemovedComponents" (hidden: removal only hides)
// and "CreatedLines", holds the part and wire selection, creates parts and wires and links wires to pins.
#pragma once

#include <memory>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "circuits/editor2d/model/ColorIndexer.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace Simulation_2D {

class JumperWire;

class CircuitView : public engine::Behaviour, public engine::Serializable {
 public:
  std::shared_ptr<engine::Template> _jumperWire;  // the wire template

  void SetServices(CircuitCameraController* camera, CircuitController* controller, CircuitGraphController* graph);
  void SetCircuitController(CircuitController* controller) { _circuitController = controller; }
  void SetCircuitGraphController(CircuitGraphController* graph) { _circuitGraphController = graph; }
  CircuitController* circuitController() const { return _circuitController; }
  CircuitGraphController* circuitGraphController() const { return _circuitGraphController; }
  ColorIndexer& colorIndexer() { return _colorIndexer; }

  engine::Transform* selectedGroup() const { return _selectedComponentGroup; }
  engine::Transform* deselectedGroup() const { return _deSelectedComponentsGroup; }
  engine::Transform* removedGroup() const { return _removedComponentsGroup; }
  engine::Transform* createdLinesGroup() const { return _createdLinesGroup; }

  CircuitComponent* SelectedComponent() const { return _selectedComponent.Get(); }
  void SetSelectedComponent(CircuitComponent* part);
  JumperWire* SelectedJumperWire() const { return _selectedJumperWire.Get(); }
  void SetSelectedJumperWire(JumperWire* wire);

  // A copy of the part template under the view, given the services and its pins, and selected.
  CircuitComponent* CreateCircuitComponent(CircuitComponent* partTemplate);
  void RemoveComponent(CircuitComponent* part);
  void ResetRemovedComponent(CircuitComponent* part);
  void RemoveLine(JumperWire* wire);
  void ResetRemovedLine(JumperWire* wire);
  // A new wire from the pin (its start pin), both points on the pin, selected, in a random colour.
  JumperWire* CreateJumperWire(Pin* pin);
  void LinkPinsWithLine(Pin* startPin, Pin* endPin, JumperWire* wire);
  void UnlinkPinsToLine(Pin* startPin, Pin* endPin, JumperWire* wire);

  // ---- input (editor2d/input) ----
  // Every frame: two or more fingers go to the camera, one to the object it picked.
  void Update() override;
  void ControlCircuitComponents();
  // True when the screen-control hit test under the pointer finds anything.
  bool IsPointerOverUIObject() const;
  // Picks the object of the highest layer under the pointer and presses it; on empty canvas clears both
  // selections.
  void GetCircuitComponent();
  DraggableComponent* currentDraggingComponent() const;
  CircuitCameraController* circuitCameraController() const { return _circuitCameraController; }
  // Set while the part list is shown: the camera neither pans nor zooms.
  bool isScrollBlocked = false;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  engine::Transform* _selectedComponentGroup = nullptr;
  engine::Transform* _deSelectedComponentsGroup = nullptr;
  engine::Transform* _removedComponentsGroup = nullptr;
  engine::Transform* _createdLinesGroup = nullptr;
  engine::Ref<JumperWire> _selectedJumperWire;
  engine::Ref<CircuitComponent> _selectedComponent;
  CircuitCameraController* _circuitCameraController = nullptr;
  CircuitController* _circuitController = nullptr;
  CircuitGraphController* _circuitGraphController = nullptr;
  ColorIndexer _colorIndexer;
  engine::Ref<engine::Behaviour> _currentDraggingComponent;  // the object that took the present touch
};

}  // namespace Simulation_2D
