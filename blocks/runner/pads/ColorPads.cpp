// The colour-pad container and the field buttons.
#include "blocks/runner/pads/ColorPads.h"

#include <string>

#include "app/util/GameObjectExtension.h"
#include "blocks/runner/pads/InputPads.h"
#include "platform/core/log/Log.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

// Lets the user pick a colour for a field and sends clicks on the other field kinds to the pad
// controller. A colour field hands its image to the container and then opens it; a click on a
// colour button paints that image and closes the window again. The container holds the image and
// the pad data between these calls, so the image must be set before a colour is clicked.
std::unique_ptr<ImagePadData> ImagePadSet::LoadImagePad(Enum::PAD_TYPE type) {
  switch (type) {
    case Enum::PAD_TYPE::DotMatrix:
      return std::make_unique<DotMatrixData>();
    case Enum::PAD_TYPE::Color:
      return std::make_unique<ColorData>();
    default:
      engine::Log::Error("Cannot find type of pad.");
      return nullptr;
  }
}

// ---- ColorPadContainer ----

void ColorPadContainer::Awake() {
  registry_.Register(this);
  GameObjectExtension::LinkComponent(transform(), "InputPad", _Animation_InputPadWindow);
  GameObjectExtension::LinkComponent(transform(), "Overlay", _Button_Overlay);
  // The listeners hold a Ref instead of a bare this, so a click that comes after the container is
  // destroyed does nothing.
  engine::Ref<ColorPadContainer> self(this);
  if (engine::Button* overlay = _Button_Overlay.Get())
    overlay->onClick.AddListener([self] {
      if (ColorPadContainer* container = self.Get()) container->CloseColorPad();
    });
  for (int i = 0; i < COLOR_BUTTON_COUNT; ++i) {
    engine::Ref<engine::Button> button;
    GameObjectExtension::LinkComponent(transform(), "InputPad/ColorPad/" + std::to_string(i), button);
    // A missing button is skipped and the others still work, so a scene may have fewer than
    // twelve.
    if (!button) continue;
    auto* image = button->GetComponent<engine::Image>();
    // Each button gives the colour its image has now.
    const engine::Color color = image ? image->color : engine::Color::white;
    // The colour is captured by value during Awake; recolouring the button later does not change
    // what it gives.
    button->onClick.AddListener([self, color] {
      if (ColorPadContainer* container = self.Get()) container->OnClickColorButton(color);
    });
  }
}

void ColorPadContainer::OpenInputPad(Enum::PAD_TYPE type) {
  _colorPad = ImagePadSet::LoadImagePad(type);
  // Leaves before the overlay and the window are touched, so a kind without data leaves nothing to
  // close.
  if (!_colorPad) return;
  _colorPad->Init();
  if (engine::Button* overlay = _Button_Overlay.Get()) overlay->gameObject()->SetActive(true);
  // Opening and closing use the same Play call, so they must alternate to keep the window in step
  // with the overlay.
  if (engine::ToggleAnimation* window = _Animation_InputPadWindow.Get()) window->Play();
}

void ColorPadContainer::OnClickColorButton(engine::Color color) {
  // The field may have been destroyed while the pad was open; then the colour is dropped and the
  // pad still closes.
  if (engine::Image* result = _Image_ResultColor.Get()) result->color = color;
  CloseColorPad();
}

void ColorPadContainer::CloseColorPad() {
  if (engine::Button* overlay = _Button_Overlay.Get()) overlay->gameObject()->SetActive(false);
  if (engine::ToggleAnimation* window = _Animation_InputPadWindow.Get()) window->Play();
  // The pad data exists only while the pad is open.
  _colorPad.reset();
}

// ---- InputFieldButton ----

void InputFieldButton::Awake() {
  switch (padType) {
    case Enum::PAD_TYPE::DotMatrix:
      GameObjectExtension::LinkComponent(transform(), "dotImage", _Image_PadImage);
      GameObjectExtension::LinkComponent(transform(), "ID", _Text_ImageID);
      break;
    case Enum::PAD_TYPE::Color:
      // A colour field has no child to link: its own image shows the value and is the one the
      // container paints.
      _Image_PadColor = GetComponent<engine::Image>();
      break;
    default:
      GameObjectExtension::LinkComponent(transform(), "InputButtonText", _Text_PadNumber);
      break;
  }
  engine::Ref<InputFieldButton> self(this);
  if (auto* button = GetComponent<engine::Button>())
    button->onClick.AddListener([self] {
      if (InputFieldButton* field = self.Get()) field->OnClick();
    });
}

void InputFieldButton::GetColorPadImage() {
  ColorPadContainer* container = ColorPadContainer::Instance();
  if (!container) return;
  // The target is set before opening, so a choice goes to this field and not to the one that used
  // the container last.
  container->GetResultColor(_Image_PadColor.Get());
  container->OpenInputPad(padType);
}

void InputFieldButton::OnClick() {
  // Colour fields never reach the controller; the container alone serves them.
  if (padType == Enum::PAD_TYPE::Color) {
    GetColorPadImage();
    return;
  }
  InputPadController* controller = InputPadController::Instance();
  if (!controller) return;
  if (padType == Enum::PAD_TYPE::DotMatrix) {
    // The text passed here is where the pad writes its result: the ID text for a dot image, the
    // number text for the remaining kinds.
    controller->OpenPad(padType, GetComponent<engine::Image>(), _Text_ImageID.Get());
  } else {
    controller->OpenPad(padType, GetComponent<engine::Image>(), _Text_PadNumber.Get());
  }
}

}  // namespace KIVO
