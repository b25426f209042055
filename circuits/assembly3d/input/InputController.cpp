/*
 * Sends each finger to a handle, the camera or a tap. OnFingerDown may store a handle in
 * fingerHandler_, FixedUpdate feeds that handle or else the camera, and OnFingerUp frees it and
 * decides whether the lift counts as a tap. What a tap does depends on state_, which the page sets
 * from outside. Awake and OnDestroy pair the touch service's acquire and release with the two
 * listeners.
 */
#include "circuits/assembly3d/input/InputController.h"

#include <vector>

#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "platform/camera/Camera.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/world/gestures/TouchService.h"
#include "platform/world/physics/Physics.h"

namespace Circuit::Controller {

namespace {

// The first component of the object that is a finger handler.
engine::Component* FingerHandlerOn(engine::GameObject* object) {
  for (const auto& component : object->components())
    if (dynamic_cast<Assembling::IFingerHandler*>(component.get())) return component.get();
  return nullptr;
}

}  // namespace

void InputController::Awake() {
  engine::TouchService::Acquire();
  // Remembers that Acquire ran, so OnDestroy releases exactly once and not at all if Awake never
  // ran.
  holdsTouch_ = true;
  engine::Ref<InputController> self(this);
  downListener_ = engine::TouchService::OnFingerDown.AddListener([self](engine::Finger* finger) {
    if (self) self->OnFingerDown(finger);
  });
  upListener_ = engine::TouchService::OnFingerUp.AddListener([self](engine::Finger* finger) {
    if (self) self->OnFingerUp(finger);
  });
  Camera();
}

void InputController::OnDestroy() {
  engine::TouchService::OnFingerDown.RemoveListener(downListener_);
  engine::TouchService::OnFingerUp.RemoveListener(upListener_);
  if (holdsTouch_) engine::TouchService::Release();
  holdsTouch_ = false;
}

Interaction::CameraHandler* InputController::Camera() {
  // The lookup repeats on later calls while the reference is empty, so a rig created after Awake
  // is still found.
  if (!cameraHandler)
    if (engine::GameObject* rig = engine::GameObject::Find("Camera"))
      cameraHandler = engine::Ref<Interaction::CameraHandler>(rig->GetComponent<Interaction::CameraHandler>());
  return cameraHandler.Get();
}

Assembling::IFingerHandler* InputController::FingerHandler() const {
  // The Ref stores the plain component; casting on each call gives null when no handle is held.
  return dynamic_cast<Assembling::IFingerHandler*>(fingerHandler_.Get());
}

void InputController::OnFingerDown(engine::Finger* finger) {
  if (!finger || !finger->isOverGui) return;
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return;
  engine::PointerEventData pointer;
  pointer.position = finger->screenPosition;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  // Only the first hit is examined, so a handle further down the list does not take the finger.
  if (hits.empty() || !hits.front().gameObject) return;
  if (engine::Component* handler = FingerHandlerOn(hits.front().gameObject.Get())) {
    fingerHandler_ = engine::Ref<engine::Component>(handler);
    FingerHandler()->OnFingerDown(finger);
  }
}

void InputController::FixedUpdate() {
  const std::vector<engine::Finger*> fingers = engine::TouchService::GetFingers();
  if (fingers.empty()) return;
  // A held handle keeps the camera still. A first finger that began on the UI without taking a
  // handle moves nothing.
  if (Assembling::IFingerHandler* handler = FingerHandler()) {
    handler->OnFingerDrag(fingers.front());
  } else if (!fingers.front()->startedOverGui) {
    if (Interaction::CameraHandler* camera = Camera()) camera->UpdateCamera(fingers);
  }
}

void InputController::OnFingerUp(engine::Finger* finger) {
  if (!finger) return;
  if (Assembling::IFingerHandler* handler = FingerHandler()) {
    handler->OnFingerUp(finger);
    // Cleared after the handler has seen the lift, so the next physics step can drive the camera
    // again.
    fingerHandler_ = {};
  }
  // Tested after the handle is freed: a drag from a handle that ends over a part must not select
  // that part.
  if (finger->startedOverGui) return;
  Tap(finger);
}

// Hits come nearest first, so a part hidden behind the nearest one is never the one tapped.
void InputController::Tap(const engine::Finger* finger) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || state_ == Core::CIRCUIT_STATE::CREATE_DYNAMIC) return;
  const engine::Ray ray = camera->ScreenPointToRay({finger->screenPosition.x, finger->screenPosition.y, 0});
  const std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(ray, TAP_DISTANCE, engine::Physics::ALL_LAYERS);
  for (const engine::RaycastHit& hit : hits) {
    engine::GameObject* object = hit.gameObject();
    if (!object) continue;
    if (state_ == Core::CIRCUIT_STATE::ASSEMBLE) {
      // Hits without a part are passed over and the search goes on to the next one.
      if (auto* part = object->GetComponent<Assembling::CircuitComponent>()) {
        part->Select();
        return;
      }
    } else if (object->layer == PIN_LAYER) {
      // Hits on other layers were skipped, so a pin beneath a part's body can still be chosen.
      if (OnPinSelected) OnPinSelected(object);
      return;
    }
  }
}

}  // namespace Circuit::Controller
