// The pads' typing rules and the controller.
#include "blocks/runner/pads/InputPads.h"

#include <algorithm>

#include "app/util/UtilMethod.h"
#include "app/util/Util_Convert.h"
#include "blocks/board/BlockText.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

namespace {
// Collects what the user types or picks on a pad and writes it into the field that opened it. The
// controller chooses the pad by kind and opens it with the field's image and text; typing edits
// inputString and shows it at once. Closing a pad first turns inputString into its final value,
// then the base Close shows it, restores the image's colour and plays the window. A pad that
// changes inputString must therefore do so before it calls the base Close.
void DropLast(std::string& text) {
  if (text.empty()) return;
  // Drop a whole UTF-8 character.
  size_t cut = text.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // For "5é" (bytes 35 C3 A9) cut moves back from A9 to C3, and both bytes go, leaving "5".
  text.erase(cut);
}
}  // namespace

// ---- InputPad ----

void InputPad::Open(engine::Image* image, engine::Text* text) {
  connectedText = text;
  connectedImage = image;
  if (text) text->text.clear();
  inputString.clear();
  if (image) {
    // The colour is saved before the highlight replaces it. Close an open pad before opening it
    // again on the same image, or the highlight would be saved as the normal colour.
    normalColor = image->color;
    image->color = highlightedColor;
  }
  ToggleWindow();
}

void InputPad::Close() {
  ShowTyped();
  if (engine::Image* image = connectedImage.Get()) image->color = normalColor;
  ToggleWindow();
}

void InputPad::ShowTyped() {
  if (engine::Text* text = connectedText.Get()) text->text = inputString;
}

void InputPad::ToggleWindow() {
  if (engine::ToggleAnimation* window = windowAnimation.Get()) window->Play();
}

void InputPad::Fields(engine::FieldVisitor& v) {
  v.Field("windowAnimation", windowAnimation);
  v.Field("highlightedColor", highlightedColor);
}

// ---- IntNumberPad ----

void IntNumberPad::Input(const std::string& input) {
  // The length is tested before adding: with a limit of 3, a fourth digit is ignored, while a
  // two-character key after "12" still gives four characters.
  if (static_cast<int>(inputString.size()) < maxNumberOfDigits) inputString += input;
  ShowTyped();
}

void IntNumberPad::Backspace() {
  DropLast(inputString);
  ShowTyped();
}

void IntNumberPad::Close() {
  const int typed = inputString.empty() ? defaultValue : Util_Convert::StringToInt(inputString, defaultValue);
  // The default is clamped as well: a default of 0 with a minimum of 1 gives "1". std::clamp needs
  // minValue to be no greater than maxValue.
  inputString = std::to_string(std::clamp(typed, minValue, maxValue));
  InputPad::Close();
}

void IntNumberPad::Fields(engine::FieldVisitor& v) {
  InputPad::Fields(v);
  v.Field("maxNumberOfDigits", maxNumberOfDigits);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("defaultValue", defaultValue);
}

// ---- FloatNumberPad ----

void FloatNumberPad::Input(const std::string& input) {
  if (input == "random") {
    inputString = RANDOM_TEXT;
  } else {
    // The random word stands for a whole value, so a digit typed after it replaces it instead of
    // being appended.
    if (inputString == RANDOM_TEXT) inputString.clear();
    if (static_cast<int>(inputString.size()) < maxNumberOfDigits) inputString += input;
  }
  ShowTyped();
}

void FloatNumberPad::Backspace() {
  // The word is removed in one go; cutting one letter would leave text that is neither the word
  // nor a number.
  if (inputString == RANDOM_TEXT) {
    inputString.clear();
  } else {
    DropLast(inputString);
  }
  ShowTyped();
}

void FloatNumberPad::Close() {
  // The random word is written to the field as it is; only typed numbers are parsed and clamped.
  if (inputString != RANDOM_TEXT) {
    const float typed = Util_Convert::StringToFloat(inputString, defaultValue);
    inputString = BlockText::FromFloat(std::clamp(typed, minValue, maxValue));
  }
  InputPad::Close();
}

void FloatNumberPad::Fields(engine::FieldVisitor& v) {
  InputPad::Fields(v);
  v.Field("maxNumberOfDigits", maxNumberOfDigits);
  v.Field("minValue", minValue);
  v.Field("maxValue", maxValue);
  v.Field("defaultValue", defaultValue);
}

// ---- LoopNumberPad ----

void LoopNumberPad::Awake() { infiniteText = UtilMethod::GetLocalizedText("text_infinite"); }

void LoopNumberPad::Input(const std::string& input) {
  if (input == "infinite") {
    inputString = infiniteText;
  } else if (static_cast<int>(inputString.size()) < maxNumberOfDigits) {
    inputString += input;
  }
  ShowTyped();
}

void LoopNumberPad::Backspace() {
  if (!infiniteText.empty() && inputString == infiniteText) {
    inputString.clear();
  } else {
    DropLast(inputString);
  }
  ShowTyped();
}

void LoopNumberPad::Close() {
  // Without the empty check, an empty localized text would match an empty input, and the field
  // would stay blank instead of getting a number.
  if (infiniteText.empty() || inputString != infiniteText)
    inputString = std::to_string(Util_Convert::StringToInt(inputString, defaultValue));
  InputPad::Close();
}

void LoopNumberPad::Fields(engine::FieldVisitor& v) {
  InputPad::Fields(v);
  v.Field("maxNumberOfDigits", maxNumberOfDigits);
  v.Field("defaultValue", defaultValue);
}

// ---- DotMatrixPad ----

namespace {
engine::Image* FirstChildImage(const engine::Ref<engine::Image>& field) {
  engine::Image* image = field.Get();
  engine::Transform* first = image ? image->transform()->GetChild(0) : nullptr;
  return first ? first->gameObject()->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void DotMatrixPad::Input(engine::Image* chosen) {
  if (!chosen) return;
  // Must be set before Close, which otherwise replaces the choice with basicImage and "0".
  hasSelected = true;
  if (engine::Image* shown = FirstChildImage(connectedImage)) shown->sprite = chosen->sprite;
  // The choice is stored as its position among its siblings, so reordering the pad's images in the
  // scene changes the number a field gets.
  inputString = std::to_string(chosen->transform()->GetSiblingIndex());
  Close();
}

void DotMatrixPad::Close() {
  if (!hasSelected) {
    if (engine::Image* shown = FirstChildImage(connectedImage)) shown->sprite = basicImage;
    inputString = "0";
  }
  // Cleared for the next opening, where closing without a choice must fall back to the basic image
  // again.
  hasSelected = false;
  InputPad::Close();
}

void DotMatrixPad::Fields(engine::FieldVisitor& v) {
  InputPad::Fields(v);
  v.Field("basicImage", basicImage);
}

// ---- ColorPad ----

void ColorPad::Input(engine::Image* chosen) {
  if (!chosen) return;
  inputColor = chosen->color;
  isColorInputed = true;
  Close();
}

void ColorPad::Close() {
  // Closing without a choice paints the field white, whatever colour it had before.
  if (!isColorInputed) inputColor = engine::Color::white;
  if (engine::Image* image = connectedImage.Get()) image->color = inputColor;
  isColorInputed = false;
  // Only the window is played here: the base Close would put normalColor back over the chosen
  // colour.
  ToggleWindow();
}

void ColorPad::Fields(engine::FieldVisitor& v) { InputPad::Fields(v); }

// ---- InputPadController ----

void InputPadController::Awake() { registry_.Register(this); }

void InputPadController::OpenPad(Enum::PAD_TYPE type, engine::Image* connectedImage, engine::Text* connectedText) {
  const auto index = static_cast<size_t>(type);
  // The kind's number is the index into inputPadList, so the list must follow the order of the
  // enum's values. A kind outside the list opens nothing.
  if (static_cast<int>(type) < 0 || index >= inputPadList.size()) return;
  InputPad* pad = inputPadList[index].Get();
  if (!pad) return;
  // Remembered so that ClosePad reaches the pad opened last.
  inputPad = pad;
  pad->Open(connectedImage, connectedText);
}

void InputPadController::ClosePad() {
  if (InputPad* pad = inputPad.Get()) pad->Close();
}

}  // namespace KIVO
