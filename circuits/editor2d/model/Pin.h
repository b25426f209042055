// A pin of a part: a leg (tag "CanAssembled") that can rest on a board hole, or a hole of a board (tag
// "CannotAssembled"). Its outgoing edges in the pin graph live here; the graph controller changes them.
// A leg of the selected part reacts to the 2D trigger contacts of the fixed step: touching a hole adds
// the edge leg → hole and rests the part on the hole's board, parting removes both.
#pragma once

#include <functional>
#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"

namespace Simulation_2D {

class JumperWire;

class Pin : public engine::Behaviour, public engine::Serializable, public DraggableComponent {
 public:
  // How long a finger rests on the pin before a new wire starts there.
  static constexpr float TIME_TO_CREATE_JUMPER_WIRE = 0.5f;
  static constexpr engine::Color HIGHLIGHT_COLOR{0, 1, 1, 1};
  static constexpr engine::Color CLEAR_COLOR{0, 0, 0, 0};

  CircuitComponent* circuitComponent = nullptr;
  JumperWire* linkedJumperWire = nullptr;
  std::function<void(engine::Vector3)> OnCollide;

  // Takes the highlight sprite.
  void Initialize();
  // The pin's outgoing edges, in the order they were added.
  std::vector<Pin*>& linkedPins() { return _linkedPins; }
  const std::vector<Pin*>& linkedPins() const { return _linkedPins; }
  bool isLinkedToOtherPin() const { return _isLinkedToOtherPin; }
  Pin* collidedPin() const { return _collidedPin; }
  engine::SpriteRenderer* spriteRenderer() const { return _spriteRenderer; }

  // One step of the graph walk: logs and follows each outgoing edge that leaves the current path.
  void SendToNextPin(Pin* from);

  // Holding the pin starts a wire there, dragging moves its end, and releasing over another pin commits
  // it (the editor's input, editor2d/input).
  void OnComponentPointerDown() override;
  void OnComponentDrag() override;
  void OnComponentPointerUp() override;
  void Update() override;
  bool isHoldTimerStarted() const { return _isTimerStart; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void Fields(engine::FieldVisitor&) override {}

 private:
  // Contacts act only between a leg of the selected part and a board pin.
  bool IsContactWithHole(engine::Collider2D* other) const;
  void SetHighlight(engine::Color color);
  void SendToNextPin(Pin* from, std::vector<Pin*>& path);

  std::vector<Pin*> _linkedPins;
  engine::SpriteRenderer* _spriteRenderer = nullptr;
  Pin* _collidedPin = nullptr;
  bool _isTimerStart = false;
  float _time = 0;
  bool _isLinkedToOtherPin = false;
  // The wire this pin's hold created in the present touch, until it is committed or destroyed: only it
  // follows the pin's drag and release, so a committed wire on the pin is never touched by them.
  engine::Ref<JumperWire> _creatingJumperWire;
};

}  // namespace Simulation_2D
