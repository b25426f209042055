// The base of every part of the 2D circuit editor (boards, sensors, actuators), the drag interface the
// editor's input drives, and the board interface on which parts rest. A part is a scene object with a
// sprite, a 2D collider and Pin children; the editor's shared services are handed to it when it is
// created (CircuitView::CreateCircuitComponent) or when the screen sets up its boards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "circuits/editor2d/model/Action.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"

namespace Simulation_2D {

class Pin;
class CircuitController;
class CircuitGraphController;
class CircuitCameraController;  // the editor's camera, part of the editor's view and input

// Tags that tell legs from board holes (the boards carry "CannotAssembled" too).
inline constexpr const char* TAG_CAN_ASSEMBLED = "CanAssembled";
inline constexpr const char* TAG_CANNOT_ASSEMBLED = "CannotAssembled";
// The layer of every pin that can take a wire end.
inline constexpr const char* LAYER_PIN = "Pin";

// An internal edge of a part kind, by pin index.
struct PinEdge {
  int start, end;
};

// What the editor's pointer input calls on a part.
class DraggableComponent {
 public:
  virtual ~DraggableComponent() = default;
  virtual void OnComponentPointerDown() = 0;
  virtual void OnComponentDrag() = 0;
  virtual void OnComponentPointerUp() = 0;
};

class CircuitComponent : public engine::Behaviour, public engine::Serializable, public DraggableComponent {
 public:
  // How far the pointer must move off a snapped position before the part follows it again.
  static constexpr float DISTANCE_TO_DRAG_ON_PIN = 0.5f;
  static constexpr engine::Color SELECTED_TINT{0.9019608f, 0.9019608f, 0.9019608f, 1};

  std::vector<Pin*> pins;                         // depth-first under the part; filled by InitializePins
  CircuitComponent* linkedComponent = nullptr;    // the board the part rests on
  Action<> OnDragLinkedComponent;                 // raised after every move of the part
  engine::Vector3 currentPosition, mousePosition, startPosition;
  bool isCollide = false;
  bool isDeleted = false;
  bool isSelected = false;
  engine::GameObject* selectedImage = nullptr;
  engine::SpriteRenderer* _SpriteRenderer_ComponentImage = nullptr;
  CircuitCameraController* _circuitCameraController = nullptr;
  CircuitController* _circuitController = nullptr;
  CircuitGraphController* _circuitGraphController = nullptr;

  // Press, drag and release of the part (the editor's input, editor2d/input): a press selects the part,
  // a drag moves it (held on its snap position until the pointer is 0.5 units away), a release issues
  // its move command.
  void OnComponentPointerDown() override;
  void OnComponentDrag() override;
  void OnComponentPointerUp() override;
  // Gathers the part's pins and adds the kind's internal edges to the graph.
  virtual void InitializePins();
  virtual void PlayCircuit(Pin* pin) = 0;

  // Hands over the editor's shared services (before InitializePins).
  void SetServices(CircuitCameraController* camera, CircuitController* controller, CircuitGraphController* graph);
  // Every pin of the part leaves the graph (RemoveComponentPins per pin, in order).
  void RemoveAllLinks();
  // Places the part and lets attached wire ends follow.
  void Move(engine::Vector3 position);
  void SetSelectedImage(bool state);
  // Where the part goes once it is no longer selected: onto its board, else to "DeSelectedComponents".
  void SetComponentParent();
  // The contact of one of the part's legs with a board hole (the other collider).
  void AddToLinkedComponent(engine::Collider2D* other);
  void RemoveToLinkedComponent(engine::Collider2D* other);
  // A leg touches a hole: offset = leg position − hole position.
  void OnCollideEnter(engine::Vector3 offset);

  void Awake() override;
  void Fields(engine::FieldVisitor&) override {}

 protected:
  // Gathers the active pins under the part into a new list, each initialised and given its owner.
  void GatherPins();
  // Adds the kind's internal edges by pin index; a template with fewer pins than the kind needs skips
  // the edges to missing pins and logs the fault once.
  void AddInternalEdges(const std::vector<PinEdge>& edges, int pinCount);

 private:
  void LinkSelectedImage();
};

// A board on which parts rest: the Arduino and the breadboard.
class IAttachableComponent {
 public:
  virtual ~IAttachableComponent() = default;
  virtual std::vector<CircuitComponent*>& AssembledComponents() = 0;
  virtual void SetAssembledComponents(std::vector<CircuitComponent*> parts) = 0;
  // Puts the part under the board's "LinkedComponents", so it moves and turns with the board.
  virtual void SetLinkedComponent(CircuitComponent* part) = 0;
};

}  // namespace Simulation_2D

// Registers a 2D editor component under its dotted name, "Simulation_2D." + Type, which the templates use.
#define SIMULATION_2D_COMPONENT(Type)                                                                  \
  inline const bool simulation2DComponentRegistered_##Type = ::engine::ComponentRegistry::Register( \
      "Simulation_2D." #Type, typeid(Type), [] { return std::unique_ptr<::engine::Component>(new Type()); })
