// The colour-pad container (twelve colour buttons in a sliding window over an overlay), the pad data
// it holds while open, and the value field buttons on blocks that open a pad of their kind.
#pragma once

#include <memory>

#include "blocks/BlocksEnum.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Methods.h"

namespace engine {
class Button;
class Image;
struct Sprite;
class Text;
class ToggleAnimation;
}  // namespace engine

namespace KIVO {

class ImagePadData {
 public:
  virtual ~ImagePadData() = default;
  bool isSelected = false;
  std::shared_ptr<engine::Sprite> defaultImage;
  virtual void Init() {}
};

class ColorData : public ImagePadData {
 public:
  void Init() override { isSelected = false; }
};

class DotMatrixData : public ImagePadData {
 public:
  void Init() override { isSelected = false; }
};

struct ImagePadSet {
  // A new record of the kind's data: DotMatrix and Color only; any other kind logs
  // "Cannot find type of pad." and gives none.
  static std::unique_ptr<ImagePadData> LoadImagePad(Enum::PAD_TYPE type);
};

class ColorPadContainer : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr int COLOR_BUTTON_COUNT = 12;

  engine::Ref<engine::Image> _Image_ResultColor;
  std::unique_ptr<ImagePadData> _colorPad;
  engine::Ref<engine::ToggleAnimation> _Animation_InputPadWindow;
  engine::Ref<engine::Button> _Button_Overlay;

  // The first live container of the scene; a later one registers only once that one is destroyed.
  static ColorPadContainer* Instance() { return registry_.Get(); }

  // Takes the kind's pad data and opens the window over the overlay. A kind without pad data opens nothing.
  void OpenInputPad(Enum::PAD_TYPE type);
  // The image that will receive the chosen colour.
  void GetResultColor(engine::Image* image) { _Image_ResultColor = image; }
  void OnClickColorButton(engine::Color color);
  void CloseColorPad();

  // Links "InputPad", "Overlay" and the buttons "InputPad/ColorPad/0" to "11".
  void Awake() override;
  void Fields(engine::FieldVisitor& /*v*/) override {}

 private:
  static inline engine::FirstInstanceRegistry<ColorPadContainer> registry_;
};

class InputFieldButton : public engine::Behaviour, public engine::Serializable {
 public:
  Enum::PAD_TYPE padType = Enum::PAD_TYPE::IntNumber;
  engine::Ref<engine::Image> _Image_PadImage;
  engine::Ref<engine::Text> _Text_ImageID;
  engine::Ref<engine::Image> _Image_PadColor;
  engine::Ref<engine::Text> _Text_PadNumber;

  // The colour kinds' click: the container will colour this button's image.
  void GetColorPadImage();
  // The button's click: the colour container for a colour field, the controller's pad otherwise.
  void OnClick();

  // By kind: DotMatrix links "dotImage" and "ID", Color takes its own image, the rest "InputButtonText".
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("padType", padType); }
};

}  // namespace KIVO
