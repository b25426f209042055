// Text components that screens put on templates. TextForm_TextField cuts an input field's text box
// and shows the "Text_OverflowEllipsis" mark when the text ends wider than the box; a press on the
// field restores the full box for editing. TextForm_FAQ folds an answer open and shut under its
// question's arrow toggle. ColorPreset carries a colour choice on a template object.
#pragma once

#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/ui/events/Handlers.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class TextForm_TextField : public engine::Behaviour, public engine::IPointerDown, public engine::Serializable {
 public:
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> textRectTransform;
  engine::Ref<engine::GameObject> ellipsis;  // the child "Text_OverflowEllipsis"
  engine::Vector2 initSizeDelta;

  // Back to the full box (initSizeDelta).
  void InitializeTextSize();
  // With P the text's preferred width, A the box's width and E the ellipsis's: cut to A − E and show
  // the ellipsis exactly when P > A − E.
  void CheckTextWidth();

  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

class TextForm_FAQ : public engine::Behaviour, public engine::Serializable {
 public:
  static inline const engine::Vector3 ROTATION_DEGREE{180, 0, 0};  // the arrow while open

  engine::Ref<engine::Toggle> toggle_arrow;   // "Text_Question/Toggle_Arrow"
  engine::Ref<engine::Image> image_arrow;     // "Text_Question/Toggle_Arrow/Image_Arrow"
  engine::Ref<engine::GameObject> answerWindow;  // "AnswerContainer"

  void OnClickToggle(bool isOn);
  void Awake() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}
};

class ColorPreset : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Color color = engine::Color::white;
  float alpha = 1;
  void Fields(engine::FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("alpha", alpha);
  }
};

}  // namespace KIVO
