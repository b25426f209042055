// The question-and-answer popup (POPUP_QNA): a fixed list of questions, each of whose answers unfolds
// and folds again on a tap. The questions are content of the template: the list's last ten children
// are not questions, so a list of n children holds n − 10 question and answer pairs.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {

class Popup_QnA : public Frame {
 public:
  static constexpr const char* CONTENT = "Window/ScrollRect_QnAContainer/Content";
  static constexpr int NON_QUESTION_CHILDREN = 10;
  static constexpr float ANIMATION_SECONDS = 0.15f;

  engine::Ref<DesignSystem::CustomButton> button_close;  // "Window/Button_Close"
  engine::Ref<engine::CanvasGroup> canvasGroup;          // "Window"
  std::vector<engine::Ref<DesignSystem::CustomButton>> button_questionList;
  std::vector<engine::Ref<engine::GameObject>> answerContainers;
  std::function<void()> OnClickClose;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override;
};

class Controller_QnA : public Controller {
 public:
  engine::Ref<Popup_QnA> popup_QnA;
  Frame* GetFrame() const override { return popup_QnA.Get(); }
  void SetFrame(Frame* frame) override { popup_QnA = engine::Ref<Popup_QnA>(dynamic_cast<Popup_QnA*>(frame)); }
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

}  // namespace KIVO
