/*
 * Builds the question list from the template, lets a tap unfold an answer, and tweens the window
 * on opening and closing. Initialize fills two lists in step, so entry i of both belongs to
 * question i. The controller supplies the close action, which closes the frame through the UI
 * manager.
 */
#include "accounts/support/QnA.h"

#include <string>

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void Popup_QnA::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/Button_Close", button_close);
  GameObjectExtension::LinkComponent(root, "Window", canvasGroup);
  BindClick(button_close.Get(), this, &Popup_QnA::OnClickClose);
  button_questionList.clear();
  answerContainers.clear();
  engine::Transform* content = root->Find(CONTENT);
  // With 20 children the count is 20 − 10 = 10, so i runs from 0 to 9. No content node gives 0,
  // and fewer than ten children a negative count; either way the loop is skipped.
  const int count = content ? content->childCount() - NON_QUESTION_CHILDREN : 0;
  for (int i = 0; i < count; ++i) {
    engine::Ref<DesignSystem::CustomButton> button;
    engine::Ref<engine::GameObject> answer;
    const std::string index = std::to_string(i);
    GameObjectExtension::LinkComponent(root, std::string(CONTENT) + "/Button_ItemQ" + index, button);
    GameObjectExtension::LinkGameObject(root, std::string(CONTENT) + "/A" + index + "Container", answer);
    if (DesignSystem::CustomButton* b = button.Get()) {
      // The reference is captured by value because the local ends with this pass of the loop.
      b->onClick.AddListener([answer] {
        if (engine::GameObject* a = answer.Get()) a->SetActive(!a->activeSelf());
      });
    }
    button_questionList.push_back(button);
    answerContainers.push_back(answer);
  }
}

std::optional<engine::Sequence> Popup_QnA::PlayOpenAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return sequence;
  group->alpha = 0;
  group->transform()->SetLocalScale(engine::Vector3::one * 0.75f);
  sequence.Append(engine::tween::Fade(group, 1, ANIMATION_SECONDS));
  sequence.Join(engine::tween::Scale(group->transform(), 1.0f, ANIMATION_SECONDS));
  return sequence;
}

std::optional<engine::Sequence> Popup_QnA::PlayCloseAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return sequence;
  group->alpha = 1;
  // Starts a little below full size: the window drops to 0.95 at once, then shrinks to 0.75 as it
  // fades.
  group->transform()->SetLocalScale(engine::Vector3::one * 0.95f);
  sequence.Append(engine::tween::Fade(group, 0, ANIMATION_SECONDS));
  sequence.Join(engine::tween::Scale(group->transform(), 0.75f, ANIMATION_SECONDS));
  return sequence;
}

void Controller_QnA::Initialize() {
  if (Popup_QnA* popup = popup_QnA.Get()) popup->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

}  // namespace KIVO
