// Screen markers of the 3D assembly view: UI elements on a canvas that follow a 3D object. The move
// handles' group follows the selected part (ComponentCanvasBehaviour), the rotate handle and the pin
// markers sit beside their object (PinIndicator), and PinSetter gives a model's pin its marker.
#pragma once

#include <memory>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "platform/camera/Camera.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"
#include "platform/ui/canvas/Canvas.h"

namespace Circuit::Assembling {

// What both kinds of marker look up at start: their canvas, its camera and rectangle, and the main camera.
class CanvasFollower : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::Transform> tr_target;
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<engine::RectTransform> rect;

  void Start() override { LookUp(); }
  void Fields(engine::FieldVisitor& v) override { v.Field("tr_target", tr_target); }

 protected:
  void LookUp();
  // Puts the own rectangle over the world point (z 0); false when something is missing.
  bool PlaceOver(engine::Vector3 world);
};

class ComponentCanvasBehaviour : public CanvasFollower {
 public:
  void FixedUpdate() override;
};

class PinIndicator : public CanvasFollower {
 public:
  float pinLocationOffset = 0;
  void LateUpdate() override;
  void Fields(engine::FieldVisitor& v) override {
    CanvasFollower::Fields(v);
    v.Field("pinLocationOffset", pinLocationOffset);
  }
};

// On a pin of a model: a copy of its marker template on the scene's "Canvas", shown while the pin is.
class PinSetter : public engine::Behaviour, public engine::Serializable {
 public:
  std::shared_ptr<engine::Template> pin;  // may be absent
  engine::Ref<engine::Transform> overlayCanvas;
  engine::Ref<engine::GameObject> target_pin;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("pin", pin); }
};

}  // namespace Circuit::Assembling
