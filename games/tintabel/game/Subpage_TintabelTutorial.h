// The tutorial sub-page of the paint-by-code game page: the story layer (the two mascots talking in
// front of the page) and the in-game layer (Tintabel in a corner, highlights, pointers and dimmed
// backgrounds over parts of the page), a tap button per highlight and the skip button. Every widget
// is assigned on the template.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Subpage_TintabelTutorial : public Frame {
 public:
  using Action = std::function<void()>;
  using Button = engine::Ref<DesignSystem::CustomButton>;
  using Object = engine::Ref<engine::GameObject>;

  static constexpr float LAYER_SWITCH_SECONDS = 1.0f;

  Action OnClickForegroundOut, OnClickToolbox, OnClickPallete, OnClickColorBlockOnToolbox, OnClickColorBlockOnPallete,
      OnClickPlayButton, OnClickMyCanvas, OnClickSpeedButton, OnClickResetButton, OnClickLoopBlockOnToolbox,
      OnClickConditionOnBlockOnToolbox, OnClickSkip;

  Button btn_foregroundOut, btn_toolbox, btn_pallete, btn_colorBlockOnToolbox, btn_colorBlockOnPallete, btn_playButton,
      btn_myCanvas, btn_speedButton, btn_resetButton, btn_loopBlockOnToolbox, btn_conditionOnBlockOnToolbox, btn_skip;

  Object outGameTutorial, inGameTutorial;
  Object highlight_toolbox, highlight_pallete, highlight_colorBlockOnToolbox, highlight_colorBlockOnPallete,
      highlight_playButton, highlight_myCanvas, highlight_speedButton, highlight_resetButton,
      highlight_loopBlockOnToolbox, highlight_conditionOnBlockOnToolbox;

  engine::Ref<engine::Image> image_tintabelOut, image_quilloOut, image_tintabelSpeechBubbleOut, image_quilloSpeechBubbleOut;
  engine::Ref<Typography> txt_tintabelSpeechBubbleOut, txt_quilloSpeechBubbleOut;
  engine::Ref<engine::Image> img_backgroundIn, img_foregroundIn, img_tintabelIn, img_tintabelSpeechBubbleIn,
      img_palleteBackground, img_pointerColorBlockOnToolbox, img_pointerPallete, img_highlightPallete;
  engine::Ref<Typography> txt_tintabelSpeechBubbleIn;
  engine::Ref<engine::Transform> tf_content;  // the block palette's list

  void Fields(engine::FieldVisitor& v) override;
  // Wires every button to the action of the same name, run only when set.
  void Initialize() override;

  // The eleven tap actions (every action but skip), in field order.
  std::array<Action*, 11> TapActions();

  void ShowOutGameTutorial(bool isShow);
  void ShowInGameTutorial(bool isShow);
  void SayTintabelOut(const std::string& text);
  void SayQuilloOut(const std::string& text);
  void SayTintabelIn(const std::string& text);
  // Shows or hides the object a name selects ("background", "tintabel", "toolbox" …); any other
  // name changes nothing.
  void ShowInGameTutorialChildren(const std::string& children, bool isShow);
  // The palette's tap area stops taking taps for good.
  void SetPalleteButtonInActive();
  void SetSkipButton(bool isShow);
  // Hides every picture and highlight of the in-game layer but the palette's frame highlight.
  void ResetTintabelIn();
  // The switch of layers: the in-game layer under its cover for 1 s, then one frame, then the action.
  void ConvertTutorialOutToIn(Action setNextOrder);
  int GetBlockCountInPallete() const;

 private:
  engine::Routine ConvertRoutine();
  Action pendingNext_;  // the action of the running switch (routines take no parameters)
};

}  // namespace KIVO
