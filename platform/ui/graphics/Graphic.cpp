/*
 * Finds a graphic's rectangle and canvas, decides whether a point on it counts as hit, and lists
 * the fields of the UI graphics and effects for a FieldVisitor. A plain Graphic accepts every
 * point, while an Image can refuse those where its sprite is too transparent. Each derived graphic
 * visits its base's fields before its own. The same Fields code serves both directions, so a
 * visitor that reads writes into the members.
 */
#include "platform/ui/graphics/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/objects/RectTransform.h"
#include "platform/device/image/Texture2D.h"
#include "platform/ui/canvas/Canvas.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  Transform* t = transform();
  // The flag is checked first because the static_cast is only valid for a real RectTransform;
  // callers must handle null.
  return t && t->isRectTransform() ? static_cast<RectTransform*>(t) : nullptr;
}

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

bool Graphic::IsRaycastLocationValid(Vector2 /*localPoint*/) const { return true; }

// NaN is caught separately, since std::clamp would hand it back unchanged.
void Image::SetFillAmount(float value) { fillAmount_ = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, sprite->rect.width);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, sprite->rect.height);
}

bool Image::IsRaycastLocationValid(Vector2 localPoint) const {
  // At 0 or below no pixel can fail, so the texture is not looked at.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  const RectTransform* rt = rectTransform();
  // With no pixels to sample, the tint's own alpha decides for the whole box.
  if (!sprite || !sprite->texture || !rt) return color.a >= alphaHitTestMinimumThreshold;
  const Texture2D& tex = *sprite->texture;
  // Pixels that cannot be read count as hit, so the image still takes input.
  if (!tex.isReadable() || tex.width() == 0 || tex.height() == 0) return true;
  const Rect box = rt->rect();
  // Also keeps the divisions below from dividing by zero.
  if (box.width <= 0 || box.height <= 0) return false;
  // The point's place in the box maps onto the sprite's pixels (row 0 at the bottom).
  const float u = std::clamp((localPoint.x - box.x) / box.width, 0.0f, 1.0f);
  const float v = std::clamp((localPoint.y - box.y) / box.height, 0.0f, 1.0f);
  // Clamping matters at the far edge: u = 1 on a sprite 2 wide gives 2, one past the last pixel,
  // and becomes 1.
  const int px = std::clamp(static_cast<int>(sprite->rect.x + u * sprite->rect.width), 0, tex.width() - 1);
  const int py = std::clamp(static_cast<int>(sprite->rect.y + v * sprite->rect.height), 0, tex.height() - 1);
  const auto pixels = tex.GetPixels32();
  const float alpha = pixels[static_cast<size_t>(py) * tex.width() + px].a / 255.0f;
  return alpha >= alphaHitTestMinimumThreshold;
}

void Graphic::Fields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("raycastTarget", raycastTarget);
  v.Field("material", material);
}

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite);
  v.Field("type", type);
  v.Field("fillAmount", fillAmount_);
  v.Field("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("texture", texture);
}

void RoundedImage::Fields(FieldVisitor& v) {
  Image::Fields(v);
  // The radii go through a vector, whose length may differ after reading: missing entries become 0
  // and surplus ones are dropped.
  std::vector<float> radii(cornerRadii.begin(), cornerRadii.end());
  v.Field("cornerRadii", radii);
  if (v.IsReading())
    for (size_t i = 0; i < cornerRadii.size(); ++i) cornerRadii[i] = i < radii.size() ? radii[i] : 0;
  v.Field("borderWidth", borderWidth);
  v.Field("borderColor", borderColor);
}

void DropShadow::Fields(FieldVisitor& v) {
  v.Field("inset", inset);
  v.Field("size", size);
  v.Field("spread", spread);
  v.Field("offsetAngle", offsetAngle);
  v.Field("offsetDistance", offsetDistance);
  v.Field("color", color);
}

void Mask::Fields(FieldVisitor& v) { v.Field("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
