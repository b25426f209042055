// A point of a jumper wire's polyline: the two end points sit on pins, middle points bend the wire.
// Segments that start or end at the point listen to its OnDragPointAction; only end points have an
// OnMoveToOtherPinAction (the wire's re-attachment of that end).
#pragma once

#include <functional>
#include <vector>

#include "circuits/editor2d/model/Action.h"
#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/world/physics2d/Collider2D.h"

namespace Simulation_2D {

class JumperWire;
class JumperWireLine;

class JumperWirePoint : public engine::Behaviour, public engine::Serializable, public DraggableComponent {
 public:
  static constexpr engine::Vector2 POINT_SCALE_SELECTED{0.06f, 0.06f};
  static constexpr engine::Vector2 POINT_SCALE_DESELECTED{0.05f, 0.05f};
  static constexpr engine::Vector2 COLLIDER_SCALE_SELECTED{3, 3};
  static constexpr engine::Vector2 COLLIDER_SCALE_DESELECTED{2.56f, 2.56f};

  Action<engine::Vector3> OnDragPointAction;
  std::function<void(JumperWirePoint*)> OnMoveToOtherPinAction;
  engine::Vector3 mouseDownPosition;
  bool IsCollide = false;
  bool _isMiddlePoint = false;
  JumperWire* _jumperWire = nullptr;
  std::vector<JumperWireLine*> linkedLines;  // at a middle point: the segment ending here, then the one starting here
  engine::Vector3 cachedPosition;
  engine::BoxCollider2D* boxCollider = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  float time = 0;
  bool _isSetTimer = false;
  int _clickCount = 0;
  engine::Color originalColor = engine::Color::white;

  engine::Vector3 position() const;
  // Moves an end point and raises OnDragPointAction; a middle point stays where it is.
  void SetPointPosition(engine::Vector3 position);
  void SetSelected(bool selected);
  // The pointer handlers of the editor's input (editor2d/input); a segment hands its drag and release
  // to a new middle point through OnPointDrag and OnPointUp.
  void OnComponentPointerDown() override;
  void OnComponentDrag() override;
  void OnComponentPointerUp() override;
  void OnPointDrag() { OnComponentDrag(); }
  void OnPointUp() { OnComponentPointerUp(); }
  bool isMiddlePoint() const { return _isMiddlePoint; }
  int clickCount() const { return _clickCount; }
  // The double tap's timer; an end point's contact with a pin.
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void Awake() override;
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Simulation_2D
