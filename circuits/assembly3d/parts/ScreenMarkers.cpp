/*
 * Keeps canvas elements over 3D objects by projecting a world point to the screen through the main
 * camera and from there into the canvas rectangle. LookUp gathers the cameras and rectangles at
 * Start, and PlaceOver does the projection for both followers, which differ in when they run and
 * in whether they copy the target's rotation. PinSetter instantiates a marker, points it at its
 * own transform, then shows, hides and destroys it along with the pin.
 */
#include "circuits/assembly3d/parts/ScreenMarkers.h"

#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/RectTransformUtility.h"

namespace Circuit::Assembling {

void CanvasFollower::LookUp() {
  rect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
  canvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>(true));
  if (canvas) {
    canvasRect = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(canvas->transform()));
    uiCamera = canvas->worldCamera;
  }
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
}

bool CanvasFollower::PlaceOver(engine::Vector3 world) {
  // The main camera may have been absent at Start or gone since, so an empty reference is looked
  // up again.
  if (!mainCamera) mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  if (!mainCamera || !canvasRect || !rect) return false;
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(mainCamera.Get(), world);
  engine::Vector2 local;
  const engine::Camera* camera = uiCamera.Get();
  // An overlay canvas is laid out directly in screen pixels, so the conversion takes no camera
  // even if worldCamera is set.
  if (canvas && canvas->renderMode == engine::RenderMode::SCREEN_SPACE_OVERLAY) camera = nullptr;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect.Get(), screen, camera, local))
    return false;
  rect->SetLocalPosition({local.x, local.y, 0});
  return true;
}

void ComponentCanvasBehaviour::FixedUpdate() {
  engine::Transform* target = tr_target.Get();
  if (!target) return;
  if (PlaceOver(target->position())) rect->SetRotation(target->rotation());
}

void PinIndicator::LateUpdate() {
  engine::Transform* target = tr_target.Get();
  if (!target || !target->gameObject()->activeInHierarchy()) return;
  // The offset runs along world x and z: 0.5 puts the marker over (x + 0.5, y, z + 0.5).
  PlaceOver(target->position() + (engine::Vector3::forward + engine::Vector3::right) * pinLocationOffset);
}

void PinSetter::Start() {
  engine::GameObject* found = engine::GameObject::Find("Canvas");
  overlayCanvas = engine::Ref<engine::Transform>(found ? found->transform() : nullptr);
  if (!pin || !overlayCanvas) return;
  target_pin = engine::Ref<engine::GameObject>(engine::Instantiate(*pin, overlayCanvas.Get()));
  if (!target_pin) return;
  if (auto* indicator = target_pin->GetComponent<PinIndicator>())
    indicator->tr_target = engine::Ref<engine::Transform>(transform());
  target_pin->SetActive(true);
}

void PinSetter::OnEnable() {
  // Does nothing until Start has made the copy, which Start then shows itself.
  if (target_pin) target_pin->SetActive(true);
}

void PinSetter::OnDisable() {
  if (target_pin) target_pin->SetActive(false);
}

void PinSetter::OnDestroy() {
  if (target_pin) engine::Object::Destroy(target_pin.Get());
}

}  // namespace Circuit::Assembling
