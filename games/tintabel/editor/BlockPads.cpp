/*
 * Prepares the pad buttons and passes their taps on. In Awake each finds its button, reads what it
 * stands for from its place, type or first child, and adds a click listener that reports it. The
 * action is looked up at the click, so it may be assigned after Awake.
 */
#include "games/tintabel/editor/BlockPads.h"

#include <algorithm>
#include <cmath>

#include "platform/core/objects/GameObject.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {
namespace {

uint8_t Channel(float value) {
  // nearbyint rounds in the default mode, to nearest with halves to even.
  return static_cast<uint8_t>(std::nearbyint(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

engine::Color32 ColorPadButton::ToColor32(engine::Color color) {
  return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
}

void ColorPadButton::Awake() {
  if (auto* button = GetComponent<DesignSystem::CustomButton>()) button_color = engine::Ref<DesignSystem::CustomButton>(button);
  if (transform()->childCount() > 0)
    if (auto* image = transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()) BaseColor = ToColor32(image->color);
  // Read once, so moving the button among its siblings later does not change the index it reports.
  index = transform()->GetSiblingIndex();
  if (DesignSystem::CustomButton* button = button_color.Get()) {
    engine::Ref<ColorPadButton> self(this);
    button->onClick.AddListener([self] {
      if (self && self->OnClickColor) self->OnClickColor(self->index);
    });
  }
}

void NumberPadButton::Awake() {
  if (auto* button = GetComponent<DesignSystem::CustomButton>()) button_number = engine::Ref<DesignSystem::CustomButton>(button);
  SetButtonInformation(type);
  if (DesignSystem::CustomButton* button = button_number.Get()) {
    engine::Ref<NumberPadButton> self(this);
    button->onClick.AddListener([self] {
      if (self && self->OnClickNumber) self->OnClickNumber(self->buttonInformation, self->type);
    });
  }
}

// A digit button without a child or text keeps the information it had.
void NumberPadButton::SetButtonInformation(Enum::TINTABEL_NUM_PAD_BUTTON_TYPE buttonType) {
  switch (buttonType) {
    case Enum::TINTABEL_NUM_PAD_BUTTON_TYPE::DELETE: buttonInformation = "DELETE"; break;
    case Enum::TINTABEL_NUM_PAD_BUTTON_TYPE::RETURN: buttonInformation = "RETURN"; break;
    case Enum::TINTABEL_NUM_PAD_BUTTON_TYPE::NUMBER:
      if (transform()->childCount() > 0)
        if (auto* digit = transform()->GetChild(0)->gameObject()->GetComponentInChildren<engine::Text>(true)) buttonInformation = digit->text;
      break;
  }
}

}  // namespace KIVO
