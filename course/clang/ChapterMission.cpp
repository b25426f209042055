/*
 * Fills, animates and closes the chapter mission popup. The popup's Initialize finds its widgets
 * and ties the close button to the OnClickClose member, which the controller's Initialize fills
 * with a call to its own handler. Opening hands three strings from the arguments to the popup's
 * texts. Both animations run through one helper, with start and end values swapped.
 */
#include "course/clang/ChapterMission.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/tween/TweenTargets.h"

namespace LearningCourse {
namespace {

void SetText(const engine::Ref<engine::Text>& field, const std::string& text) {
  if (field) field->text = text;
}

// Scale and opacity of the window from the given values to the others, together over the duration.
engine::Sequence Animate(engine::CanvasGroup* group, engine::Vector3 fromScale, float fromAlpha, engine::Vector3 toScale, float toAlpha) {
  // Without a canvas group the sequence is returned empty, so the caller gets an animation in
  // either case.
  engine::Sequence sequence = engine::Sequence::Create();
  if (!group) return sequence;
  // The start values are set at once, so the tweens begin from them whatever scale or alpha an
  // earlier animation left.
  group->transform()->SetLocalScale(fromScale);
  group->alpha = fromAlpha;
  sequence.Append(engine::tween::Scale(group->transform(), toScale, Popup_ChapterMission::DURATION));
  sequence.Join(engine::tween::Fade(group, toAlpha, Popup_ChapterMission::DURATION));
  return sequence;
}

}  // namespace

void Popup_ChapterMission::Initialize() {
  using KIVO::GameObjectExtension;
  GameObjectExtension::LinkComponent(transform(), "Window/Button_Close", button_close);
  GameObjectExtension::LinkComponent(transform(), "Window/Text_ChapterMissionTitle", text_chapterMissionTitle);
  GameObjectExtension::LinkComponent(transform(), "Window/Content/Goal/MessageContainer/Content/Text_Message", text_goalMessage);
  GameObjectExtension::LinkComponent(transform(), "Window/Content/Mission/MessageContainer/Content/Text_Message", text_missionMessage);
  // The group is taken from the window child, so the animation leaves the popup's root unscaled
  // and unfaded.
  GameObjectExtension::LinkComponent(transform(), "Window", canvasGroup);
  KIVO::BindClick(button_close.Get(), this, &Popup_ChapterMission::OnClickClose);
}

void Popup_ChapterMission::SetChapterMission(const std::string& title, const std::string& goalMessage, const std::string& missionMessage) {
  SetText(text_chapterMissionTitle, title);
  SetText(text_goalMessage, goalMessage);
  SetText(text_missionMessage, missionMessage);
}

std::optional<engine::Sequence> Popup_ChapterMission::PlayOpenAnimation() {
  return Animate(canvasGroup.Get(), START_SCALE, 0, END_SCALE, 1);
}

std::optional<engine::Sequence> Popup_ChapterMission::PlayCloseAnimation() {
  return Animate(canvasGroup.Get(), END_SCALE, 1, START_SCALE, 0);
}

void Controller_ChapterMission::Initialize() {
  Popup_ChapterMission* popup = popup_ChapterMission.Get();
  if (!popup) return;
  engine::Ref<Controller_ChapterMission> self(this);
  popup->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
}

void Controller_ChapterMission::OnOpen(const engine::Args& args) {
  Popup_ChapterMission* popup = popup_ChapterMission.Get();
  if (!popup) return;
  // An argument that ArgOf cannot supply becomes an empty text, which also clears what a former
  // opening had put there.
  popup->SetChapterMission(ArgOf<std::string>(args, 0).value_or(""), ArgOf<std::string>(args, 1).value_or(""),
                           ArgOf<std::string>(args, 2).value_or(""));
}

void Controller_ChapterMission::OnClickClose() { KIVO::UIManager::Instance()->CloseFrame(false); }

}  // namespace LearningCourse
