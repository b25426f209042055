// The board model's touch handling for its inputs: a finger press whose ray hits an object of the model
// presses the button source on that object (OnClickDownButton), or, on an input module's object, opens
// that module's panel by its CurrentInputDevice; the finger's release lets the pressed button go
// (OnClickUpButton). The coding screens' touch component builds on it.
#pragma once

#include <functional>

#include "board/core/BoardEnum.h"
#include "board/inputs/sources/ButtonSource.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/camera/Camera.h"
#include "platform/world/gestures/Finger.h"

namespace Simulation {

// The object whose collider the finger's ray from camera (the main camera when none) hits first.
engine::GameObject* FingerHit(engine::Finger* finger, engine::Camera* camera = nullptr);

class InputTouchRouting : public engine::Behaviour {
 public:
  using INPUT_DEVICE = KIVO::Enum::INPUT_DEVICE;

  // The board model whose objects count; presses elsewhere are ignored. None: any object.
  engine::Ref<engine::GameObject> boardModel;
  // The camera the fingers' rays start from; the main camera when none.
  engine::Ref<engine::Camera> rayCamera;
  // Opens the panel of an input device (the screen's ShowInputSourceModal).
  std::function<void(INPUT_DEVICE)> showInputSourceModal;

  // A press that hit an object: its button source is pressed, else its input module's panel opens.
  void OnPressObject(engine::GameObject* hit);
  // The pressed button, if any, is released.
  void OnRelease();
  ButtonSource* pressedButton() const { return pressed_.Get(); }

  // While enabled, the touch service's finger presses and releases reach it.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFingerDown(engine::Finger* finger);
  bool IsOnBoardModel(const engine::GameObject* go) const;

  engine::Ref<ButtonSource> pressed_;
  engine::ListenerId downListener_ = 0;
  engine::ListenerId upListener_ = 0;
};

}  // namespace Simulation
