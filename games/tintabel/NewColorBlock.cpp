/*
 * Paints one code per run and lets the learner choose the colour. Taps on the swatch reach
 * SetActiveColorPad through the toggle's listener: ordinary chapters step through three colours,
 * while free drawing opens a pad built from a template that Awake starts loading. A choice on the
 * pad comes back through OnClickColor, which stores it and switches the toggle off, and that
 * closes the pad.
 */
#include "games/tintabel/NewColorBlock.h"

#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "games/tintabel/Controller_TintabelGame.h"
#include "games/tintabel/editor/BlockPads.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {
namespace {

constexpr engine::Color RED{1, 0, 0, 1};

}  // namespace

void NewColorBlock::Awake() {
  // Must come first: it fills image, which blockImgae copies below.
  NewBlock::Awake();
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Toggle_SelectColor", toggle_SelectColor);
  GameObjectExtension::LinkComponent(root, "Toggle_SelectColor/Image_ColorToDraw", image_colorToDraw);
  blockImgae = image;
  // The game is looked up from the palette, so a block outside a palette keeps isFreeDrawing false
  // and cycles its colours.
  if (auto* palette = GetComponentInParent<Controller_BlockPalette>(true)) {
    controller_BlockPalette = engine::Ref<Controller_BlockPalette>(palette);
    if (auto* game = palette->GetComponentInParent<Controller_TintabelGame>(true)) isFreeDrawing = game->IsFreeDrawing();
  }
  colorIndex = static_cast<int>(TINTABEL_BLOCK_COLOR::RED);
  clickCount = 0;
  isExecuteComplete = false;
  if (engine::Toggle* toggle = toggle_SelectColor.Get()) {
    // The listener holds a Ref instead of a bare this, so a tap after the block is destroyed does
    // nothing.
    engine::Ref<NewColorBlock> self(this);
    toggle->onValueChanged.AddListener([self](bool isOn) {
      if (self) self->SetActiveColorPad(isOn, self->isFreeDrawing);
    });
  }
  LoadColorPad().Forget();
}

engine::Task<> NewColorBlock::LoadColorPad() {
  // Taken before the wait, because the block can be destroyed while the template loads; the result
  // is then dropped.
  engine::Ref<NewColorBlock> self(this);
  engine::Task<std::shared_ptr<engine::Template>> loading =
      ResourceManager::Instance()->LoadAssetAsync<engine::Template>(COLOR_PAD_ADDRESS, true);
  std::shared_ptr<engine::Template> pad = co_await loading;
  if (self) self->loadedColorPad = pad;
}

// Changes the swatch alone: cachedColor_ and colorIndex stay as they are, so the code that Execute
// paints is not affected. Unset means all four channels are 0, so opaque black still counts as a
// chosen colour.
void NewColorBlock::SetCachedColor(engine::Color color) {
  const bool unset = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
  if (engine::Image* swatch = image_colorToDraw.Get()) swatch->color = unset ? RED : color;
}

void NewColorBlock::SetActiveColorPad(bool isOn, bool freeDrawing) {
  if (!freeDrawing) {
    // Switching on and switching off both count as a tap here, so isOn is ignored.
    ++clickCount;
    struct Choice {
      TINTABEL_BLOCK_COLOR code;
      engine::Color swatch;
    };
    static constexpr Choice CYCLE[3] = {{TINTABEL_BLOCK_COLOR::RED, {1, 0, 0, 1}},
                                        {TINTABEL_BLOCK_COLOR::GREEN, {0, 1, 0, 1}},
                                        {TINTABEL_BLOCK_COLOR::BLUE, {0, 0, 1, 1}}};
    // The block starts on red with clickCount 0: the first tap gives 1, green; the second 2, blue;
    // the third 3 % 3 = 0, red again.
    const Choice& choice = CYCLE[clickCount % 3];
    cachedColor_ = choice.swatch;
    colorIndex = static_cast<int>(choice.code);
    if (engine::Image* swatch = image_colorToDraw.Get()) swatch->color = choice.swatch;
    return;
  }
  if (isOn) {
    // Before the pad's template has arrived a tap opens nothing and the swatch stays off.
    if (!loadedColorPad || !controller_BlockPalette) {
      // Set without notifying, otherwise the listener would call this method again.
      if (engine::Toggle* toggle = toggle_SelectColor.Get()) toggle->SetIsOnWithoutNotify(false);
      return;
    }
    InitializeColorPad();
  } else if (engine::GameObject* pad = colorPad.Get()) {
    engine::Object::Destroy(pad);
    colorPad.Reset();
    colorPadButtons.clear();
  }
}

void NewColorBlock::InitializeColorPad() {
  Controller_BlockPalette* palette = controller_BlockPalette.Get();
  engine::Toggle* toggle = toggle_SelectColor.Get();
  if (!palette || !toggle || !loadedColorPad) return;
  engine::GameObject* pad = engine::Instantiate(*loadedColorPad, palette->transform());
  if (!pad) return;
  pad->name = COLOR_PAD_NAME;
  pad->transform()->SetPosition(toggle->transform()->position() - colorPadOffset);
  colorPad = engine::Ref<engine::GameObject>(pad);
  colorPadButtons.clear();
  engine::Ref<NewColorBlock> self(this);
  // OnClickColor uses the reported index as a position in colorPadButtons, so the buttons' own
  // numbers must follow the order gathered here.
  for (ColorPadButton* button : pad->GetComponentsInChildren<ColorPadButton>()) {
    colorPadButtons.emplace_back(button);
    button->OnClickColor = [self](int index) {
      if (self) self->OnClickColor(index);
    };
  }
}

void NewColorBlock::OnClickColor(int index) {
  if (index < 0 || static_cast<size_t>(index) >= colorPadButtons.size()) return;
  ColorPadButton* button = colorPadButtons[static_cast<size_t>(index)].Get();
  if (!button) return;
  const engine::Color32 base = button->BaseColor;
  cachedColor_ = {base.r / 255.0f, base.g / 255.0f, base.b / 255.0f, base.a / 255.0f};
  if (engine::Image* swatch = image_colorToDraw.Get()) swatch->color = cachedColor_;
  colorIndex = static_cast<int>(button->blockColor);
  // Kept last: the listener answers by destroying the pad and emptying colorPadButtons, so button
  // must not be used afterwards.
  if (engine::Toggle* toggle = toggle_SelectColor.Get()) toggle->SetIsOn(false);
}

void NewColorBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  // The code is copied at the start, so a tap during the step changes the swatch but not the cell
  // being painted.
  StartOwnRoutine(PaintStep(colorIndex));
}

void NewColorBlock::ExecuteCancel() {
  // A cancel can land in the frame when the flag is up; left up, it would let the next runner pass
  // before the block has painted.
  isExecuteComplete = false;
  StopOwnRoutines();
  ShowNormal();
}

void NewLineBlock::Execute(Controller_TintabelGame* controller_TintabelGame, Controller_MyCanvas* controller_MyCanvas) {
  Bind(controller_TintabelGame, controller_MyCanvas);
  // Shares the colour block's step, so a new line costs the same time and its 0 enters the
  // player's record.
  StartOwnRoutine(PaintStep(0));
}

void NewLineBlock::ExecuteCancel() {
  StopOwnRoutines();
  ShowNormal();
  isExecuteComplete = true;
}

}  // namespace KIVO
