/*
 * Takes a rating and a free answer and posts them with the user's token. The popup links its
 * widgets and forwards their events to callbacks; the controller fills those callbacks, keeps the
 * rating, the survey id and the follow-up action, and hands the answer to the model, which sends
 * it and shows a toast. Submitting starts the request first, then closes all popups and runs the
 * action, so the toast waits for the reply and not the other way round.
 */
#include "accounts/support/Survey.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/user/UserManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

std::vector<engine::Ref<engine::Graphic>> GraphicsOf(const engine::Ref<engine::Toggle>& toggle) {
  std::vector<engine::Ref<engine::Graphic>> graphics;
  if (!toggle) return graphics;
  for (engine::Graphic* graphic : toggle->GetComponentsInChildren<engine::Graphic>(true))
    graphics.emplace_back(graphic);
  return graphics;
}

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  // For " ab " the first non-blank is at 1 and the last at 2, so the length is 2 − 1 + 1 = 2. The
  // second search can't fail, as the first found something.
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

void Popup_Survey::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/btn_close", btn_close);
  GameObjectExtension::LinkComponent(root, "Window/btn_submit", btn_submit);
  GameObjectExtension::LinkComponent(root, "btn_closePage", btn_closePage);
  GameObjectExtension::LinkComponent(root, "Window/toggle_good", toggle_good);
  GameObjectExtension::LinkComponent(root, "Window/toggle_bad", toggle_bad);
  GameObjectExtension::LinkComponent(root, "Window/inputField_response", inputField_response);
  GameObjectExtension::LinkComponent(root, "Window/txt_title", txt_title);
  GameObjectExtension::LinkComponent(root, "img_background", img_background);
  graphics_good = GraphicsOf(toggle_good);
  graphics_bad = GraphicsOf(toggle_bad);
  BindClick(btn_close.Get(), this, &Popup_Survey::OnClickClose);
  BindClick(btn_submit.Get(), this, &Popup_Survey::OnClickSubmit);
  // The listeners look up the callback when the event arrives, so the controller can fill it after
  // this method has run, and an empty callback or a gone popup is skipped.
  engine::Ref<Popup_Survey> self(this);
  if (toggle_good)
    toggle_good->onValueChanged.AddListener([self](bool isOn) {
      if (self && self->OnChangedGood) self->OnChangedGood(isOn);
    });
  if (toggle_bad)
    toggle_bad->onValueChanged.AddListener([self](bool isOn) {
      if (self && self->OnChangedBad) self->OnChangedBad(isOn);
    });
}

void Popup_Survey::SetTitle(const std::string& title) {
  if (txt_title) txt_title->text = title;
}

void Popup_Survey::ShowAsPage() {
  if (img_background) img_background->color = engine::Color(1, 1, 1, 1);
  if (btn_closePage) {
    btn_closePage->gameObject()->SetActive(true);
    engine::Ref<Popup_Survey> self(this);
    btn_closePage->onClick.AddListener([self] {
      if (self && self->OnClickClose) self->OnClickClose();
    });
  }
  if (btn_close) btn_close->gameObject()->SetActive(false);
}

void Popup_Survey::Tint(const std::vector<engine::Ref<engine::Graphic>>& graphics, engine::Color color) {
  for (const engine::Ref<engine::Graphic>& graphic : graphics)
    if (graphic) graphic->color = color;
}

// The text is taken by value, so the coroutine owns it while it waits. Removing a line feed puts
// nothing in its place: "a\nb" is sent as "ab".
engine::Task<> Model_Survey::SubmitFeedback(int surveyId, std::string response, bool isLike) {
  response.erase(std::remove(response.begin(), response.end(), '\n'), response.end());
  KivoApiRequest request;
  request.SetToken(UserManager::Instance()->UserToken)
      .AddField("surveyId", surveyId)
      .AddField("response", response)
      .AddField("like", isLike);
  engine::Task<KivoApiRequest::Json> sending = request.PostAsync(SURVEY_PATH);
  co_await sending;
  if (request.StatusCode == 201)
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_submitted_answer"), TOAST_CODE::SUCCESS);
  else
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_failed_submitted_answer"), TOAST_CODE::ERROR);
}

void Controller_Survey::Initialize() {
  Popup_Survey* popup = popup_Survey();
  if (!popup) return;
  engine::Ref<Controller_Survey> self(this);
  popup->OnClickClose = [self] {
    if (self) self->OnClickClose();
  };
  popup->OnClickSubmit = [self] {
    if (self) self->OnClickSubmit();
  };
  popup->OnChangedGood = [self](bool isOn) {
    if (self) self->OnChangedGood(isOn);
  };
  popup->OnChangedBad = [self](bool isOn) {
    if (self) self->OnChangedBad(isOn);
  };
}

void Controller_Survey::OnOpen(const engine::Args& objects) {
  surveyId = ArgOf<int>(objects, 0).value_or(1);
  onSubmit = ArgOf<std::function<void()>>(objects, 2).value_or(nullptr);
  Popup_Survey* popup = popup_Survey();
  if (!popup) return;
  if (surveyId == PAGE_SURVEY_ID) popup->ShowAsPage();
  popup->SetTitle(ArgOf<std::string>(objects, 1).value_or("") + " " +
                  UtilMethod::GetLocalizedText("text_satisfaction_assessment"));
}

// Turning off just greys the graphics. The rating is written when a toggle turns on, so a change
// from bad to good gives the same isLike whichever of the two events comes first.
void Controller_Survey::OnChangedGood(bool isOn) {
  Popup_Survey* popup = popup_Survey();
  if (!popup) return;
  Popup_Survey::Tint(popup->graphics_good, isOn ? KIVOColor::success_500() : KIVOColor::gray_150());
  if (!isOn) return;
  if (popup->btn_submit) popup->btn_submit->SetInteractable(true);
  isLike = true;
}

void Controller_Survey::OnChangedBad(bool isOn) {
  Popup_Survey* popup = popup_Survey();
  if (!popup) return;
  Popup_Survey::Tint(popup->graphics_bad, isOn ? KIVOColor::orange_500() : KIVOColor::gray_150());
  if (!isOn) return;
  // Submit stays enabled from the first rating on; turning a toggle off doesn't disable it again.
  if (popup->btn_submit) popup->btn_submit->SetInteractable(true);
  isLike = false;
}

void Controller_Survey::OnClickSubmit() {
  Popup_Survey* popup = popup_Survey();
  Model_Survey* model = model_survey();
  std::string response = popup && popup->inputField_response ? popup->inputField_response->text() : "";
  // The text is trimmed at its ends here and loses its line feeds in the model. Forget lets the
  // request run on without holding up the close.
  if (model) model->SubmitFeedback(surveyId, Trimmed(response), isLike).Forget();
  // Copied to a local because closing the popups may take this controller and its member with it.
  // The call comes after the close, so a popup the action opens isn't closed along with the rest.
  std::function<void()> callback = onSubmit;
  UIManager::Instance()->CloseAllPopups();
  if (callback) engine::Guard(callback, "the survey's action after submitting");
}

void Controller_Survey::OnClickClose() { UIManager::Instance()->CloseAllPopups(); }

}  // namespace KIVO
