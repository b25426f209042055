/*
 * Runs the per-frame and pointer behaviour of small scene objects. The motor and the outline act
 * from Update, while dots change on pointer entry or when DrawCopy hands them stored booleans.
 * Both dot routes end in SetIsActive, which paints only on a change.
 */
#include "circuits/editor2d/page/SceneHelpers.h"

#include <algorithm>

#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Material.h"

namespace Simulation_2D {

void DcMotor::Update() {
  timer = engine::Time::deltaTime() * 360;
  if (input < 0 || input > 255) return;
  // An input of 255 over a 1 ms frame gives 0.36 × 255 × 0.5 = 45.9 degrees.
  transform()->Rotate({0, 0, timer * static_cast<float>(input) * 0.5f});
}

void OutlineShader::Fields(engine::FieldVisitor& v) {
  v.Field("color", color);
  v.Field("outlineSize", outlineSize);
  v.Field("spriteRenderer", spriteRenderer);
}

void OutlineShader::Update() { SetOutline(true); }

void OutlineShader::OnDisable() { SetOutline(false); }

void OutlineShader::SetOutline(bool on) {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  engine::MaterialPropertyBlock block;
  // The current block is read first, so its other properties are written back together with the
  // outline's.
  sprite->GetPropertyBlock(block);
  block.SetFloat("_Outline", on ? 1.0f : 0.0f);
  if (on) {
    block.SetColor("_OutlineColor", color);
    block.SetFloat("_OutlineSize", static_cast<float>(outlineSize));
  }
  sprite->SetPropertyBlock(block);
}

void DotController::Start() { _renderer = GetComponent<engine::Renderer>(); }

void DotController::SetIsActive(bool value) {
  // A new dot already counts as inactive, so a first SetIsActive(false) paints nothing.
  if (value == isActive) return;
  isActive = value;
  dotColor = value ? ACTIVE_COLOR : INACTIVE_COLOR;
  // A call may come before Start has fetched the renderer.
  if (!_renderer) _renderer = GetComponent<engine::Renderer>();
  if (_renderer) _renderer->material()->SetColor(dotColor);
}

void DotController::OnMouseEnter() {
  if (isMouseOver) return;
  isMouseOver = true;
  SetIsActive(!isActive);
}

void DotController::OnMouseExit() { isMouseOver = false; }

void CopyDotMatrix::Start() {
  copyDots.clear();
  for (engine::Transform* t : GetComponentsInChildren<engine::Transform>(true))
    if (t != transform()) copyDots.push_back(t);
}

void CopyDotMatrix::DrawCopy() {
  const size_t n = std::min(copyDots.size(), boolContainer.size());
  for (size_t i = 0; i < n; ++i)
    if (auto* dot = copyDots[i]->GetComponent<DotController>()) dot->SetIsActive(boolContainer[i]);
}

}  // namespace Simulation_2D
