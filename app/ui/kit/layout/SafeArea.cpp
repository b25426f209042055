/*
 * Places UI boxes from measurements taken in screen pixels. SafeArea looks up its box in Awake and
 * writes the anchors when SetScreenSafeArea is called. In UIRocaterWith3D the public position
 * methods differ in where the world point and the offset come from, and they meet in
 * SetPositionAt, which does the projection. Initialize has to run first, since it finds the box
 * and the canvas and saves the target's position.
 */
#include "app/ui/kit/layout/SafeArea.h"

#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/world/camera/Camera.h"

namespace KIVO {

void SafeArea::Awake() { rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform())); }

void SafeArea::SetScreenSafeArea() {
  engine::RectTransform* box = rectTransform.Get();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // A screen side of 0 would make the divisions below meaningless, so the old anchors stay.
  if (!box || width <= 0 || height <= 0) return;
  safeArea = engine::Screen::safeArea();
  minAnchor = {safeArea.x / width, safeArea.y / height};
  maxAnchor = {safeArea.xMax() / width, safeArea.yMax() / height};
  box->anchorMin = minAnchor;
  box->anchorMax = maxAnchor;
}

void UIRocaterWith3D::Initialize() {
  canvas = engine::Ref<engine::Canvas>(GetCanvas(transform()));
  if (!canvas) engine::Log::Error("UIRocaterWith3D: no canvas above \"" + gameObject()->name + "\"");
  // Taken once here; SetPositionWithSavedPosition goes on using this point after the target has
  // moved.
  if (const engine::Transform* target = target3dObject.Get()) targetOriginalPosition = target->position();
  rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(transform()));
}

engine::Canvas* UIRocaterWith3D::GetCanvas(const engine::Transform* t) {
  for (const engine::Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
    if (auto* found = p->gameObject()->GetComponent<engine::Canvas>()) return found;
  return nullptr;
}

void UIRocaterWith3D::SetPositionAt(engine::Vector3 world, float offsetX, float offsetY) {
  engine::RectTransform* box = rectTransform.Get();
  const engine::Canvas* onCanvas = canvas.Get();
  const engine::Camera* camera = engine::Camera::main();
  // Without a box, a canvas or a main camera the box stays where it was.
  if (!box || !onCanvas || !camera) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  const float scale = onCanvas->transform()->localScale().x;
  if (scale == 0) return;
  // Pixels become canvas units before the offset is added: at scale 2, pixel 800 with offset 10
  // gives 800 / 2 + 10 = 410.
  box->anchoredPosition = {screen.x / scale + offsetX, screen.y / scale + offsetY};
}

void UIRocaterWith3D::SetPositionWithObject(const engine::Transform* target, float offsetX, float offsetY) {
  if (target) SetPositionAt(target->position(), offsetX, offsetY);
}

void UIRocaterWith3D::SetPositionWithSavedPosition(float offsetX, float offsetY) {
  SetPositionAt(targetOriginalPosition, offsetX, offsetY);
}

void UIRocaterWith3D::SetPosition() { SetPositionWithOffset(offset.x, offset.y); }

void UIRocaterWith3D::SetPositionWithOffset(float offsetX, float offsetY) {
  // Following reads the target's position at this call, so a moving target needs repeated calls;
  // otherwise the saved point is used.
  if (isUIFollowObject)
    SetPositionWithObject(target3dObject.Get(), offsetX, offsetY);
  else
    SetPositionWithSavedPosition(offsetX, offsetY);
}

void UIRocaterWith3D::SetPositionWithCustomObject(const engine::Transform* target) {
  SetPositionWithObject(target, offset.x, offset.y);
}

void UIRocaterWith3D::SetPositionWithOffsetCustomObject(const engine::Transform* target, float offsetX, float offsetY) {
  SetPositionWithObject(target, offsetX, offsetY);
}

void UIRocaterWith3D::Fields(engine::FieldVisitor& v) {
  v.Field("target3dObject", target3dObject);
  v.Field("offset", offset);
  v.Field("isUIFollowObject", isUIFollowObject);
}

}  // namespace KIVO
