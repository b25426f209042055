// A two-pin part of the 3D assembly view (a jumper wire, a resistor, a sensor's leads): its end caps
// go onto the first two pins tapped, its legs stretch between them, and once linked it follows its
// pins every frame and ends itself when one of them is gone (its board was deleted).
#pragma once

#include <memory>
#include <vector>

#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "platform/device/render/Material.h"

namespace Circuit::Assembling {

class StaticCircuitComponent : public CircuitComponent {
 public:
  static constexpr int BRIDGE_SCALE_VALUE = 10;
  engine::Ref<engine::Transform> start, startBridge, end, endBridge, body;  // body may be absent
  engine::Ref<engine::MeshRenderer> meshRenderer;                          // the body's renderer
  float bridgeOffset = 0.25f;
  float yPositionOffset = 0.8f;  // the end caps' height
  float colliderYSize = 0.5f;
  float colliderZSize = 0.2f;
  engine::Ref<engine::GameObject> gmo_pin;  // this part's screen marker, made on demand
  bool isDestroyed = false;
  int tabCount = 0;
  engine::Ref<engine::GameObject> startPin, endPin;
  engine::Ref<engine::BoxCollider> boxCollider;

  bool IsLinked() const { return isLinked_; }
  std::vector<std::shared_ptr<engine::Material>> BodyMaterials() const;
  void SetBodyMaterials(std::vector<std::shared_ptr<engine::Material>> materials);
  engine::Vector3 StartPosition() const;
  void SetStartPosition(engine::Vector3 v);
  engine::Vector3 EndPosition() const;
  void SetEndPosition(engine::Vector3 v);

  // A pin tap while the part is laid: the first chooses the start, the second links the part; later
  // taps, and a second tap on the start pin (a part of length 0), change nothing.
  void OnPinSelected(engine::GameObject* pin);
  virtual void Link();
  virtual void SetBridge();

  void Create() override;
  void Select() override;
  void Deselect() override;
  void Delete() override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetParentTransform();
  void SetColliderSize();
  void RefreshPosition();
  void SetBody();
  void ShowPinMarker();
  bool isLinked_ = false;
};

}  // namespace Circuit::Assembling
