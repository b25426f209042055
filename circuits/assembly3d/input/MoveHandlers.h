// The on-screen handles of the 3D assembly view. A move handle turns a finger's drag into a move on
// the floor plane (y = 0), passed with the handle's direction: free (1, 1, 1), along x (1, 0, 0) or
// along z (0, 0, 1). The rotate handle turns the selected part a quarter turn on every press.
#pragma once

#include <functional>
#include <optional>

#include "circuits/assembly3d/parts/CircuitRegistration.h"
#include "circuits/assembly3d/parts/Interfaces.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Plane.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace Circuit::UI {

class MoveHandler : public engine::Behaviour, public engine::Serializable, public Assembling::IFingerHandler {
 public:
  std::function<void(engine::Vector3 delta, engine::Vector3 direction)> OnMove;
  engine::Ref<engine::Image> img_handler;  // the handle's own image unless the template names one
  engine::Plane plane{engine::Vector3::down, 0.0f};  // the floor, y = 0
  engine::Ref<engine::Camera> mainCamera;

  virtual engine::Vector3 Direction() const = 0;
  void OnFingerDrag(engine::Finger* finger) override;
  void OnFingerDown(engine::Finger* finger) override;
  void OnFingerUp(engine::Finger* finger) override;
  // The floor point under the screen point; none when the ray misses the floor.
  std::optional<engine::Vector3> Convert(engine::Vector2 screenPoint) const;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("img_handler", img_handler); }
};

}  // namespace Circuit::UI

namespace Circuit::Assembling {

class FreeMoveHandler : public UI::MoveHandler {
 public:
  engine::Vector3 Direction() const override { return engine::Vector3::one; }
  void OnFingerDown(engine::Finger* finger) override { MoveHandler::OnFingerDown(finger); }
};

class XAxisMoveHandler : public UI::MoveHandler {
 public:
  engine::Vector3 Direction() const override { return {1, 0, 0}; }
};

class ZAxisMoveHandler : public UI::MoveHandler {
 public:
  engine::Vector3 Direction() const override { return {0, 0, 1}; }
  void OnFingerDown(engine::Finger* finger) override { MoveHandler::OnFingerDown(finger); }
};

class RotateHandler : public engine::Behaviour, public IFingerHandler {
 public:
  std::function<void(engine::Vector3 rotation, engine::Vector3 direction)> OnRotate;
  // Every press: a quarter turn about the vertical axis.
  void OnFingerDown(engine::Finger*) override {
    if (OnRotate) OnRotate({0, 1, 0}, engine::Vector3::zero);
  }
  void OnFingerDrag(engine::Finger*) override {}
  void OnFingerUp(engine::Finger*) override {}
};

}  // namespace Circuit::Assembling
