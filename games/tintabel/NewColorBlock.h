// The two painting blocks: the colour block paints the next cell in its colour, the new-line block
// starts a new row (code 0). Each takes one step time, then raises its flag for one frame. The colour
// block's swatch cycles red, green, blue per tap; in free drawing it opens the colour pad instead.
#pragma once

#include <memory>
#include <vector>

#include "games/tintabel/NewBlock.h"
#include "games/tintabel/TintabelCanvas.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class ColorPadButton;
class Controller_BlockPalette;

class NewColorBlock : public NewBlock {
 public:
  static constexpr const char* COLOR_PAD_ADDRESS = "Prefabs/CodingGame/Tintabel/ColorPad";
  static constexpr const char* COLOR_PAD_NAME = "ColorPad";

  int colorIndex = static_cast<int>(TINTABEL_BLOCK_COLOR::RED);  // a colour code 1..12

  engine::Ref<engine::Toggle> toggle_SelectColor;
  engine::Ref<engine::Image> image_colorToDraw;
  int clickCount = 0;  // swatch changes in ordinary chapters
  bool isFreeDrawing = false;
  std::shared_ptr<engine::Template> loadedColorPad;
  engine::Ref<engine::GameObject> colorPad;
  std::vector<engine::Ref<ColorPadButton>> colorPadButtons;
  engine::Vector3 colorPadOffset{63.5f, 32, 0};
  engine::Ref<Controller_BlockPalette> controller_BlockPalette;
  engine::Ref<engine::Image> blockImgae;

  void Awake() override;
  // The colour last chosen; all channels 0 until one is.
  engine::Color CachedColor() const { return cachedColor_; }
  // A dragged copy's face: the swatch shows color, red when it was never chosen.
  void SetCachedColor(engine::Color color);
  void SetActiveColorPad(bool isOn, bool freeDrawing);
  void InitializeColorPad();
  void OnClickColor(int index);

  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Flag down, routines stopped, normal look.
  void ExecuteCancel() override;
  void Fields(engine::FieldVisitor& v) override {
    NewBlock::Fields(v);
    v.Field("colorIndex", colorIndex);
  }

 private:
  engine::Task<> LoadColorPad();

  engine::Color cachedColor_{0, 0, 0, 0};
};

// A kind of its own, not a colour block: the chapter rules look for colour blocks by class.
class NewLineBlock : public NewBlock {
 public:
  void Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) override;
  // Routines stopped and normal look, but the flag stays up: the next run's runner goes on at its
  // first test.
  void ExecuteCancel() override;
};

}  // namespace KIVO
