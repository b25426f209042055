/*
 * Turns finger events into presses on the board's inputs. A finger going down is cast as a ray,
 * the object hit is checked against the board model, and either a button is pressed and remembered
 * or a panel is asked for. The finger going up acts on the remembered button alone.
 */
#include "board/inputs/setup/InputTouchRouting.h"

#include "board/inputs/modules/InputModule.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace Simulation {

void InputTouchRouting::OnEnable() {
  engine::TouchService::Acquire();
  // The listeners capture this reference and test it before calling in, instead of relying on a
  // bare pointer.
  engine::Ref<InputTouchRouting> self(this);
  downListener_ = engine::TouchService::OnFingerDown.AddListener([self](engine::Finger* finger) {
    if (self) self->OnFingerDown(finger);
  });
  upListener_ = engine::TouchService::OnFingerUp.AddListener([self](engine::Finger*) {
    if (self) self->OnRelease();
  });
}

void InputTouchRouting::OnDisable() {
  engine::TouchService::OnFingerDown.RemoveListener(downListener_);
  engine::TouchService::OnFingerUp.RemoveListener(upListener_);
  engine::TouchService::Release();
}

engine::GameObject* FingerHit(engine::Finger* finger, engine::Camera* camera) {
  if (!camera) camera = engine::Camera::main();
  if (!finger || !camera) return nullptr;
  auto hit = engine::Physics::Raycast(finger->GetRay(camera));
  return hit && hit->collider ? hit->collider->gameObject() : nullptr;
}

void InputTouchRouting::OnFingerDown(engine::Finger* finger) {
  if (engine::GameObject* hit = FingerHit(finger, rayCamera.Get())) OnPressObject(hit);
}

bool InputTouchRouting::IsOnBoardModel(const engine::GameObject* go) const {
  const engine::GameObject* model = boardModel.Get();
  if (!model) return true;
  // The walk starts at the object itself, so the model's root counts as well as children at any
  // depth.
  for (const engine::Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == model) return true;
  return false;
}

void InputTouchRouting::OnPressObject(engine::GameObject* hit) {
  if (!hit || !IsOnBoardModel(hit)) return;
  // The button is looked for first, so a switch carrying both components is pressed and opens no
  // panel.
  if (auto* button = hit->GetComponent<ButtonSource>()) {
    button->OnClickDownButton();
    pressed_ = button;
  } else if (auto* module = hit->GetComponent<InputModule>()) {
    if (showInputSourceModal) showInputSourceModal(module->CurrentInputDevice);
  }
}

void InputTouchRouting::OnRelease() {
  if (ButtonSource* button = pressed_.Get()) button->OnClickUpButton();
  // Forgetting the button makes a further release do nothing.
  pressed_.Reset();
}

}  // namespace Simulation
