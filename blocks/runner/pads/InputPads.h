// The input pads that slide in over a block's value field: whole numbers, decimals with a "random"
// key, loop counts with an "infinite" key, a picture pad for the dot matrix and a colour pad, and the
// controller that opens them by kind. Each pad's window is a toggle animation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksEnum.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace engine {
class Image;
struct Sprite;
class Text;
class ToggleAnimation;
}  // namespace engine

namespace KIVO {

class InputPad : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::ToggleAnimation> windowAnimation;
  engine::Color highlightedColor = engine::Color::yellow;
  engine::Color normalColor = engine::Color::white;
  engine::Ref<engine::Text> connectedText;
  engine::Ref<engine::Image> connectedImage;
  std::string inputString;

  // Remembers the field, clears its text, tints it and opens the window.
  virtual void Open(engine::Image* image, engine::Text* text);
  // A key of the pad.
  virtual void Input(const std::string& /*input*/) {}
  // A picture or colour chosen on the pad.
  virtual void Input(engine::Image* /*image*/) {}
  // Writes the typed text to the field, untints it and closes the window.
  virtual void Close();

  // A key's call by name, for the pad templates' buttons.
  void InputKey(std::string key) { Input(key); }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void ShowTyped();
  void ToggleWindow();
};

class IntNumberPad : public InputPad {
 public:
  int maxNumberOfDigits = 2;
  int minValue = 0;
  int maxValue = 10;
  int defaultValue = 0;

  void Input(const std::string& input) override;
  using InputPad::Input;
  void Backspace();
  // Empty: the default; then clamped to [minValue, maxValue].
  void Close() override;
  void Fields(engine::FieldVisitor& v) override;
};

class FloatNumberPad : public InputPad {
 public:
  // What the "random" key writes; records and the delay block read it as it is.
  static constexpr const char* RANDOM_TEXT = "랜덤";

  int maxNumberOfDigits = 3;
  float minValue = 0.1f;
  float maxValue = 99;
  float defaultValue = 1;

  void Input(const std::string& input) override;
  using InputPad::Input;
  void Backspace();
  // The random text stays; anything else is read as a number (the default when it is none) and clamped.
  void Close() override;
  void Fields(engine::FieldVisitor& v) override;
};

class LoopNumberPad : public InputPad {
 public:
  std::string infiniteText;
  int maxNumberOfDigits = 2;
  int defaultValue = 1;

  void Awake() override;
  void Input(const std::string& input) override;
  using InputPad::Input;
  void Backspace();
  // The infinite text stays; anything else is read as a whole number (the default when it is none).
  void Close() override;
  void Fields(engine::FieldVisitor& v) override;
};

class DotMatrixPad : public InputPad {
 public:
  std::shared_ptr<engine::Sprite> basicImage;
  bool hasSelected = false;

  // Shows the chosen picture in the field's first child and its position among its siblings as text.
  void Input(engine::Image* chosen) override;
  using InputPad::Input;
  // Without a choice: the basic picture and "0".
  void Close() override;
  void Fields(engine::FieldVisitor& v) override;
};

class ColorPad : public InputPad {
 public:
  engine::Color inputColor = engine::Color::white;
  bool isColorInputed = false;

  void Input(engine::Image* chosen) override;
  using InputPad::Input;
  // The field image takes the colour (white without a choice); the text and tint stay as they are.
  void Close() override;
  void Fields(engine::FieldVisitor& v) override;
};

class InputPadController : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<InputPad> inputPad;
  // Indexed by pad kind.
  std::vector<engine::Ref<InputPad>> inputPadList;

  // The first live controller of the scene; a later one registers only once that one is destroyed.
  static InputPadController* Instance() { return registry_.Get(); }

  // The pad of that kind, when there is one, becomes the open pad on the field. The pad open before
  // is not closed.
  void OpenPad(Enum::PAD_TYPE type, engine::Image* connectedImage, engine::Text* connectedText);
  void ClosePad();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("inputPadList", inputPadList); }

 private:
  static inline engine::FirstInstanceRegistry<InputPadController> registry_;
};

}  // namespace KIVO
