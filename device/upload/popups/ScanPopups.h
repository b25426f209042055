// The two-step scan animation: the scan effect sweeps its "Window" up to the screen height in 3 s,
// closes and opens the scan complete popup POPUP_SCAN_COMPLETE (93), which fades in over 0.8 s and
// whose send button closes every popup and runs the completion action. The scan effect has no key;
// both are opened with [completion action].
#pragma once

#include <functional>
#include <optional>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

class Popup_ScanEffect : public Frame {
 public:
  static constexpr float SCAN_SECONDS = 3.0f;

  engine::Ref<engine::RectTransform> rectTransform_ScanEffect;

  void Initialize() override;
  // Sweeps the window up to the screen height; onEnd runs when the sweep ends.
  void PlayScan(std::function<void()> onEnd);
};

class Controller_ScanEffect : public Controller {
 public:
  engine::Ref<Popup_ScanEffect> popup_ScanEffect;

  Frame* GetFrame() const override { return popup_ScanEffect.Get(); }
  void SetFrame(Frame* frame) override { popup_ScanEffect = dynamic_cast<Popup_ScanEffect*>(frame); }
  void Initialize() override { SetCommonActions(); }
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

class Popup_ScanComplete : public Frame {
 public:
  static constexpr float FADE_SECONDS = 0.8f;

  std::function<void()> OnClickSend;
  engine::Ref<DesignSystem::CustomButton> button_send;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
};

class Controller_ScanComplete : public Controller {
 public:
  std::function<void()> OnComplete;
  engine::Ref<Popup_ScanComplete> popup_ScanComplete;

  Frame* GetFrame() const override { return popup_ScanComplete.Get(); }
  void SetFrame(Frame* frame) override { popup_ScanComplete = dynamic_cast<Popup_ScanComplete*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickSend();
};

}  // namespace KIVO
