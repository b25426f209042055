// The parts of the free 3D assembly view, one component on each part's model: the common base
// (selection outline, confirmability, the pose a cancelled move returns to), the movable parts (a
// board that carries plug-in parts, and a plug-in part whose overlap test decides whether and where it
// snaps) and the two-pin parts laid between two pins. Input (Circuit::Controller) and the page drive
// them; nothing of the assembled circuit is simulated or stored.
#pragma once

#include <functional>
#include <string>

#include "circuits/assembly3d/parts/CircuitEnums.h"
#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "circuits/assembly3d/parts/Interfaces.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"
#include "platform/world/physics/Collider.h"

namespace Circuit::Assembling {

class CircuitComponent : public engine::Behaviour, public engine::Serializable, public IComponent {
 public:
  std::function<void(CircuitComponent*)> OnSelcted;
  std::function<void(CircuitComponent*, bool)> OnSetUI;
  // On the model (found on the part's object or below it when the template leaves it unset).
  engine::Ref<engine::Outline> outline;
  engine::Vector3 recordedPosition;
  float recordedRotatedDegree = 0;  // about the vertical axis
  float rotationLocation = 0;       // how far from the part the rotate handle is drawn

  Core::COMPONENT_ENUM ComponentEnum() const { return componentEnum_; }
  void SetComponentEnum(Core::COMPONENT_ENUM value) { componentEnum_ = value; }
  const std::string& ID() const { return id_; }
  void SetID(std::string value) { id_ = std::move(value); }
  Core::COMPONENT_TYPE Type() const { return type_; }
  void SetType(Core::COMPONENT_TYPE value) { type_ = value; }
  bool IsConfirmable() const { return isConfirmable_; }
  // Green (#8CE033) when it may be confirmed, orange (#FF8C38) when not.
  void SetIsConfirmable(bool value);

  void Create() override {}
  void Delete() override;
  void Select() override;
  void Deselect() override;
  virtual void SetRecordedPosition() {}
  virtual void SetModelBack() {}

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  Core::COMPONENT_ENUM componentEnum_ = Core::COMPONENT_ENUM::TACTSWITCH;
  std::string id_;
  Core::COMPONENT_TYPE type_ = Core::COMPONENT_TYPE::DYNAMIC;
  bool isConfirmable_ = false;
};

// A part moved with the handles and turned in quarter turns.
class DynamicCircuitComponent : public CircuitComponent, public IRotateHandler, public IMoveHandler {
 public:
  static constexpr int ROTATEOFFSET = 90;  // degrees per rotation step
  engine::Vector3 componentStartPos;

  void OnMove(engine::Vector3, engine::Vector3) override {}
  // Adds direction × 90 to the Euler angles as read (each in 0..360).
  void Rotate(engine::Vector3 direction) override;

  // The floor axes a handle of this direction moves a part turned by yDegrees along: the x axis when
  // the turned direction lies along world x, else the z axis; both for the free handle (1, 1, 1).
  static engine::Vector3 AxisMask(engine::Vector3 direction, float yDegrees);
};

// A part that plugs into a board. Its collider, scaled by colliderSize, meets the board's pins: with
// at least component_size of them it snaps onto the nearest one, and it may be confirmed once a board
// collider (tagged "Player") has been met.
class InferiorComponent : public DynamicCircuitComponent {
 public:
  static constexpr const char* BOARD_TAG = "Player";
  int layerMask = ~0;
  int component_size = 9;
  float move_Yaxis_OnBoard = 0.25f;
  float move_Yaxis_OnPin = 0.15f;
  int colliderSize = 10;
  engine::Vector3 followGizmo;  // the free position the handles drive
  engine::Ref<engine::Transform> collidedComp;
  engine::Ref<engine::Transform> tr_Parent;
  engine::Ref<engine::BoxCollider> boxCollider;

  void Create() override;
  // The position to show for followGizmo, with collidedComp, the parent and confirmability updated.
  engine::Vector3 DetectCollisions();
  void OnMove(engine::Vector3 delta, engine::Vector3 direction) override;
  void SetInferiorToSuperior();
  void UnsetInferiorToSuperior();
  void SetRecordedPosition() override;
  void SetModelBack() override;
  void Fields(engine::FieldVisitor& v) override;
};

// A board that plug-in parts attach to. It sits on a child of the board's root, and every move, turn,
// record and delete acts on that root.
class SuperiorComponent : public DynamicCircuitComponent {
 public:
  int layerMask = ~0;
  int collidableThreshold = 0;  // the most overlapping colliders that still allow confirmation
  int colliderSize = 1;
  engine::Ref<engine::BoxCollider> boxCollider;

  engine::Transform* Root() const;
  void Create() override;
  void DetectCollisions();
  void OnMove(engine::Vector3 delta, engine::Vector3 direction) override;
  void Rotate(engine::Vector3 direction) override;
  void SetRecordedPosition() override;
  void SetModelBack() override;
  // The root goes, and every part plugged into the board with it.
  void Delete() override;
  void Fields(engine::FieldVisitor& v) override;
};

// The box collider of a part: on its object, else the first below it.
engine::BoxCollider* FindBoxCollider(const engine::Component& part);

}  // namespace Circuit::Assembling
