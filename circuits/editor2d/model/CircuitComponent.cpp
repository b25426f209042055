// The part base: pins, selection look, placing on a board, and contact with board holes.
#include "circuits/editor2d/model/CircuitComponent.h"

#include <algorithm>
#include <fmt/format.h>

#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/model/CircuitGraphController.h"
#include "circuits/editor2d/model/Pin.h"
#include "platform/ui/events/Input.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/camera/Camera.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {
namespace {

// The board that owns the hole behind a collider, or none when it is no board pin.
IAttachableComponent* BoardOfHole(engine::Collider2D* other, CircuitComponent** boardPart) {
  // The tag is tested before the pin lookup, so a contact with another part's leg, tagged
  // "CanAssembled", ends here.
  if (!other || !other->gameObject()->CompareTag(TAG_CANNOT_ASSEMBLED)) return nullptr;
  Pin* hole = other->GetComponent<Pin>();
  if (!hole || !hole->circuitComponent) return nullptr;
  *boardPart = hole->circuitComponent;
  // The part is no static relative of the board interface, so the cast is resolved at run time and
  // gives null for a part that is no board. boardPart is already set by then, so callers must test
  // the returned board and not boardPart.
  return dynamic_cast<IAttachableComponent*>(hole->circuitComponent);
}

}  // namespace

void CircuitComponent::Awake() { LinkSelectedImage(); }

// A template without a "SelectedImage" child leaves the pointer null, and SetSelectedImage then
// shows the selection by tint alone.
void CircuitComponent::LinkSelectedImage() {
  engine::Transform* image = transform()->Find("SelectedImage");
  selectedImage = image ? image->gameObject() : nullptr;
  _SpriteRenderer_ComponentImage = GetComponent<engine::SpriteRenderer>();
}

void CircuitComponent::SetServices(CircuitCameraController* camera, CircuitController* controller,
                                   CircuitGraphController* graph) {
  _circuitCameraController = camera;
  _circuitController = controller;
  _circuitGraphController = graph;
}

// The base only gathers. AddInternalEdges looks its ends up by index in pins, so it has to run
// after this step.
void CircuitComponent::InitializePins() { GatherPins(); }

void CircuitComponent::GatherPins() {
  // Starting from an empty list keeps a repeated call from listing a pin twice and shifting the
  // indexes that the internal edges use.
  pins.clear();
  for (Pin* pin : GetComponentsInChildren<Pin>()) {
    pin->Initialize();
    // The owner link is what BoardOfHole follows from a hole to its board, and what the graph
    // compares when it drops a whole part.
    pin->circuitComponent = this;
    pin->OnCollide = [this](engine::Vector3 offset) { OnCollideEnter(offset); };
    pins.push_back(pin);
  }
}

void CircuitComponent::AddInternalEdges(const std::vector<PinEdge>& edges, int pinCount) {
  const int have = static_cast<int>(pins.size());
  if (have < pinCount)
    engine::Log::Error(fmt::format("{}: the template has {} pins where the part needs {}; its links to the missing "
                                   "pins are left out",
                                   gameObject()->name, have, pinCount));
  if (!_circuitGraphController) return;
  for (const PinEdge& e : edges) {
    // With 3 pins gathered, edge {0, 2} is added while {1, 3} is skipped, since index 3 would read
    // past the end of pins.
    if (e.start >= have || e.end >= have) continue;
    _circuitGraphController->AddOneWayEdge(pins[static_cast<size_t>(e.start)], pins[static_cast<size_t>(e.end)]);
  }
}

void CircuitComponent::RemoveAllLinks() {
  if (!_circuitGraphController) return;
  for (Pin* pin : pins) _circuitGraphController->RemoveComponentPins(pin);
}

void CircuitComponent::Move(engine::Vector3 position) {
  transform()->SetPosition(position);
  // Raised after the position is set: the wire ends listening here read their pin's world
  // position, which must already be the new one.
  OnDragLinkedComponent.Invoke();
}

void CircuitComponent::SetSelectedImage(bool state) {
  if (selectedImage) selectedImage->SetActive(state);
  isSelected = state;
  if (_SpriteRenderer_ComponentImage) _SpriteRenderer_ComponentImage->color = state ? SELECTED_TINT : engine::Color::white;
}

// Casting a null linkedComponent gives null, so a part resting on nothing takes the first branch.
// So does a part tagged "CannotAssembled", whatever it is linked to. Without a controller, view or
// group the parent stays as it was.
void CircuitComponent::SetComponentParent() {
  auto* board = dynamic_cast<IAttachableComponent*>(linkedComponent);
  if (gameObject()->CompareTag(TAG_CANNOT_ASSEMBLED) || !board) {
    CircuitView* view = _circuitController ? _circuitController->circuitView() : nullptr;
    if (view && view->deselectedGroup()) transform()->SetParent(view->deselectedGroup());
    return;
  }
  board->SetLinkedComponent(this);
}

void CircuitComponent::AddToLinkedComponent(engine::Collider2D* other) {
  CircuitComponent* boardPart = nullptr;
  IAttachableComponent* board = BoardOfHole(other, &boardPart);
  if (!board) return;
  auto& list = board->AssembledComponents();
  // Legs report their contacts one by one, so a part with three legs in the same board arrives
  // here three times but is listed once.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  linkedComponent = boardPart;
}

void CircuitComponent::RemoveToLinkedComponent(engine::Collider2D* other) {
  CircuitComponent* boardPart = nullptr;
  IAttachableComponent* board = BoardOfHole(other, &boardPart);
  if (!board) return;
  std::erase(board->AssembledComponents(), this);
  linkedComponent = nullptr;
}

void CircuitComponent::OnCollideEnter(engine::Vector3 offset) {
  // Taking the offset off the part's position puts the touching leg exactly on the hole. With the
  // part at (4, 2), the leg at (4.1, 2) and the hole at (4, 2), the offset is (0.1, 0) and the
  // snapped position is (3.9, 2).
  currentPosition = transform()->position() - offset;
  engine::Vector3 pointer = engine::Input::mousePosition();
  // The pointer is turned into world units, the units in which DISTANCE_TO_DRAG_ON_PIN measures
  // how far it has moved off the snap.
  if (engine::Camera* camera = engine::Camera::main()) pointer = camera->ScreenToWorldPoint(pointer);
  mousePosition = pointer;
  isCollide = true;
}

}  // namespace Simulation_2D
