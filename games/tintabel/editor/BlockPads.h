// The buttons of the two pads that edit block parameters: the colour pad of the free-drawing chapter
// (twelve colours) and the loop's number pad (0-9, DELETE, RETURN). Each button tells its block what
// was tapped through its action.
#pragma once

#include <functional>
#include <string>

#include "games/GamesEnum.h"
#include "app/ui/kit/button/CustomButton.h"
#include "games/tintabel/TintabelCanvas.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/image/Texture2D.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class ColorPadButton : public engine::Behaviour, public engine::Serializable {
 public:
  TINTABEL_BLOCK_COLOR blockColor = TINTABEL_BLOCK_COLOR::RED;
  engine::Color32 BaseColor;  // the button's colour, from its first child's image
  int index = 0;              // its place among its siblings
  engine::Ref<DesignSystem::CustomButton> button_color;
  std::function<void(int)> OnClickColor;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("blockColor", blockColor); }

  // Each channel clamped to 0..1, times 255, to the nearest integer (halves to even).
  static engine::Color32 ToColor32(engine::Color color);
};

class NumberPadButton : public engine::Behaviour, public engine::Serializable {
 public:
  Enum::TINTABEL_NUM_PAD_BUTTON_TYPE type = Enum::TINTABEL_NUM_PAD_BUTTON_TYPE::NUMBER;
  std::string buttonInformation;
  engine::Ref<DesignSystem::CustomButton> button_number;
  std::function<void(const std::string&, Enum::TINTABEL_NUM_PAD_BUTTON_TYPE)> OnClickNumber;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("type", type); }
  // "DELETE", "RETURN", or for a digit the text of the first child.
  void SetButtonInformation(Enum::TINTABEL_NUM_PAD_BUTTON_TYPE buttonType);
};

}  // namespace KIVO
