/*
 * Runs a scan animation and then a popup with a send button, carrying one completion action
 * through both. The effect controller takes the action from its arguments and captures it in the
 * callback that ends the sweep; that callback closes the effect and opens the second popup with
 * the same action as its argument. The second controller stores it in OnComplete until the send
 * button is clicked.
 */
#include "device/upload/popups/ScanPopups.h"

#include <utility>

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/device/Screen.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void Popup_ScanEffect::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window", rectTransform_ScanEffect);
}

void Popup_ScanEffect::PlayScan(std::function<void()> onEnd) {
  engine::RectTransform* window = rectTransform_ScanEffect.Get();
  // With no window there is no tween, and onEnd is not called.
  if (!window) return;
  engine::tween::AnchorPosY(window, static_cast<float>(engine::Screen::height()), SCAN_SECONDS)
      .OnComplete(std::move(onEnd));
}

void Controller_ScanEffect::OnOpen(const engine::Args& objects) {
  std::function<void()> completion = ArgOf<std::function<void()>>(objects, 0).value_or(nullptr);
  Popup_ScanEffect* popup = popup_ScanEffect.Get();
  if (!popup) return;
  // Runs after the sweep, when this popup may already be gone: it holds nothing of it.
  popup->PlayScan([completion] {
    UIManager::Instance()->CloseFrame(false);
    UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_SCAN_COMPLETE, {completion}).Forget();
  });
}

void Popup_ScanComplete::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/button_send", button_send);
  canvasGroup = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  BindClick(button_send.Get(), this, &Popup_ScanComplete::OnClickSend);
}

std::optional<engine::Sequence> Popup_ScanComplete::PlayOpenAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::CanvasGroup* group = canvasGroup.Get();
  // Without a CanvasGroup an empty sequence is returned, not an empty optional.
  if (!group) return sequence;
  // Set before the tween is added, so the fade runs from 0 to 1 instead of from the alpha the
  // template left.
  group->alpha = 0;
  sequence.Append(engine::tween::Fade(group, 1, FADE_SECONDS));
  return sequence;
}

void Controller_ScanComplete::Initialize() {
  SetCommonActions();
  engine::Ref<Controller_ScanComplete> self(this);
  if (Popup_ScanComplete* popup = popup_ScanComplete.Get())
    popup->OnClickSend = [self] {
      if (self) self->OnClickSend();
    };
}

void Controller_ScanComplete::OnOpen(const engine::Args& objects) {
  // A missing argument leaves OnComplete empty, and the send button then just closes the popups.
  OnComplete = ArgOf<std::function<void()>>(objects, 0).value_or(nullptr);
}

void Controller_ScanComplete::OnClickSend() {
  std::function<void()> completion = OnComplete;  // kept apart: closing may retire this popup
  UIManager::Instance()->CloseAllPopups();
  if (completion) completion();
}

}  // namespace KIVO
