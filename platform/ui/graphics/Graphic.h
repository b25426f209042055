// What a canvas shows: the base Graphic (colour, ray-cast target, material) and the image kinds,
// plus the state-only effects (rounded corners, drop shadow) and Mask, which clips ray casts to its
// box. Nothing is drawn: the engine keeps the state that feature code sets and reads, and ray casts
// use the boxes (see EventSystem.h for the order).
#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Rect.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/device/render/Material.h"
#include "platform/templates/Fields.h"

namespace engine {

class Canvas;
class RectTransform;
class Texture2D;

class Graphic : public Behaviour, public Serializable {
 public:
  Color color = Color::white;
  bool raycastTarget = true;
  std::shared_ptr<Material> material;
  // Multiplied into the colour when shown; set by a Selectable's colour transition.
  Color tint = Color::white;

  RectTransform* rectTransform() const;
  // The nearest canvas among this object and its parents; null outside a canvas.
  Canvas* canvas() const;
  // A ray cast that reached this graphic's box at localPoint (in its rect's space) still passes
  // here; images with an alpha threshold refuse their transparent parts.
  virtual bool IsRaycastLocationValid(Vector2 localPoint) const;
  void Fields(FieldVisitor& v) override;
};

class Image : public Graphic {
 public:
  enum class Type { SIMPLE = 0, FILLED = 3 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::SIMPLE;
  // A point is a target when the alpha there is at least this (0 turns the test off).
  float alphaHitTestMinimumThreshold = 0;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float value);  // clamped to [0, 1]
  // Sizes the box to the sprite's pixel size; nothing without a sprite.
  void SetNativeSize();

  // The sprite's alpha at the point (the colour's alpha without a sprite).
  bool IsRaycastLocationValid(Vector2 localPoint) const override;
  void Fields(FieldVisitor& v) override;
  void OnAfterDeserialize() override { SetFillAmount(fillAmount_); }

 private:
  float fillAmount_ = 1;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  void Fields(FieldVisitor& v) override;
};

// An image with rounded corners and a border; corners bottom-left, top-left, top-right, bottom-right.
class RoundedImage : public Image {
 public:
  std::array<float, 4> cornerRadii{};
  float borderWidth = 0;
  Color borderColor = Color::black;
  void Fields(FieldVisitor& v) override;
};

class DropShadow : public Behaviour, public Serializable {
 public:
  bool inset = false;
  float size = 0;
  float spread = 0;
  float offsetAngle = 0;  // degrees
  float offsetDistance = 0;
  Color color{0, 0, 0, 0};
  void Fields(FieldVisitor& v) override;
};

// Clips ray casts of everything below it to its own box.
class Mask : public Behaviour, public Serializable {
 public:
  bool showMaskGraphic = true;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
