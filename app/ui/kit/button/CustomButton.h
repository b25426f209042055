// The design system's one button. On the engine's selectable it adds a click sound, press and release
// events besides the click, IsBlockClick (suppresses clicks while its owner drags), and an automatic
// width fitted to its label and icon. It paints nothing itself: every state change goes to its
// transitionTargets. Only the primary pointer button presses it.
#pragma once

#include <vector>

#include "app/audio/AudioTypes.h"
#include "app/ui/kit/button/CustomTransition.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Event.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Selectable.h"

namespace DesignSystem {

class CustomButton : public engine::Selectable, public engine::IPointerClick, public engine::ISubmit {
 public:
  engine::Ref<KIVO::Typography> txt_main;  // the label; may be absent
  bool isAutoWidth = false;
  bool isFixedWidth = false;
  float sidePadding = 0;  // on each side of the content
  float space = 0;        // between icon and label
  float fixedWidth = 0;
  engine::Ref<engine::Image> img_icon;  // may be absent
  bool isIconLeft = true;
  std::vector<engine::Ref<KIVO::CustomTransition>> transitionTargets;
  KIVO::UI_SFX_TYPE clickSoundType = KIVO::UI_SFX_TYPE::UI_CLICK_DEFAULT;

  engine::Event<> onClick;
  engine::Event<> onPointerDown;
  engine::Event<> onPointerUp;

  // While true a click neither sounds nor raises onClick; press and release events still go out.
  bool IsBlockClick() const { return isBlockClick_; }
  void SetIsBlockClick(bool value) { isBlockClick_ = value; }

  // Sizes the button to its label and icon (only when isAutoWidth); the height stays.
  void FitSize();
  // The click: the sound, then onClick, when active, interactable and not blocked.
  void Press();
  void PointerDown();
  void PointerUp();
  static KIVO::CustomTransitionState ParseState(engine::SelectionState state) {
    return static_cast<KIVO::CustomTransitionState>(static_cast<int>(state));
  }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Press, then Pressed is shown until the colour fade duration has passed in unscaled time.
  void OnSubmit(engine::BaseEventData& eventData) override;
  void Start() override;
  void OnEnable() override;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void DoStateTransition(engine::SelectionState state, bool instant) override;

 private:
  engine::Routine OnFinishSubmit();
  void ScheduleFitSize();
  bool isBlockClick_ = false;
};


}  // namespace DesignSystem
