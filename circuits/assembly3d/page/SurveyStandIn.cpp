/*
 * Shows a survey popup with a title and a submit button; submitting closes all popups and then
 * runs the completion action given at opening.
 */
#include "circuits/assembly3d/page/SurveyStandIn.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {

void Popup_Survey::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Window/btn_submit", btn_submit);
  GameObjectExtension::LinkComponent(transform(), "Window/txt_title", txt_title);
  BindClick(btn_submit.Get(), this, &Popup_Survey::OnClickSubmit);
}

void Popup_Survey::SetTitle(const std::string& text) {
  if (txt_title) txt_title->text = text;
}

void Controller_Survey::Initialize() {
  auto* view = dynamic_cast<Popup_Survey*>(GetFrame());
  if (!view) return;
  engine::Ref<Controller_Survey> self(this);
  // The Ref is tested on each click, so a click after the controller is gone does nothing.
  view->OnClickSubmit = [self] {
    if (self) self->OnClickSubmit();
  };
}

void Controller_Survey::OnOpen(const engine::Args& objects) {
  // Arguments go by position: id, title, completion action. Missing ones become 1, an empty title
  // and no action.
  surveyId = ArgOf<int>(objects, 0).value_or(1);
  title = ArgOf<std::string>(objects, 1).value_or("");
  onComplete = ArgOf<std::function<void()>>(objects, 2).value_or(nullptr);
  if (auto* view = dynamic_cast<Popup_Survey*>(GetFrame())) view->SetTitle(title);
}

void Controller_Survey::OnClickSubmit() {
  // Copied before the popups close, so the action can still run whatever closing does to this
  // controller.
  std::function<void()> complete = onComplete;
  UIManager::Instance()->CloseAllPopups();
  if (complete) engine::Loop::Guard(complete, "the survey's completion action");
}

}  // namespace KIVO
