/*
 * Shows the result of a cleared round and passes on the choice between next and replay. The
 * controller hooks the popup's two click slots to itself, then on opening reads its arguments by
 * position, keeps the two actions and fills in the texts and the star. A chosen action is run
 * before the frame is closed.
 */
#include "games/travel/screens/AlgorithmTravelClear.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localize.h"

namespace KIVO {

void Popup_AlgorithmTravelClear::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("txt_clear", txt_clear);
  v.Field("txt_stage", txt_stage);
  v.Field("btn_replay", btn_replay);
  v.Field("btn_next", btn_next);
  v.Field("img_clearStar", img_clearStar);
  v.Field("deactivateStarSprite", deactivateStarSprite);
  v.Field("activateStarSprite", activateStarSprite);
}

void Popup_AlgorithmTravelClear::Initialize() {
  BindClick(btn_next.Get(), this, &Popup_AlgorithmTravelClear::OnClickNext);
  BindClick(btn_replay.Get(), this, &Popup_AlgorithmTravelClear::OnClickReplay);
}

void Popup_AlgorithmTravelClear::SetTextStage(const std::string& text) {
  if (Typography* label = txt_stage.Get()) label->text = text;
}
void Popup_AlgorithmTravelClear::SetTextClear(const std::string& text) {
  if (Typography* label = txt_clear.Get()) label->text = text;
}
void Popup_AlgorithmTravelClear::SetPerfactImage() {
  if (engine::Image* star = img_clearStar.Get()) star->sprite = activateStarSprite;
}
void Popup_AlgorithmTravelClear::SetGreatImage() {
  if (engine::Image* star = img_clearStar.Get()) star->sprite = deactivateStarSprite;
}

// Relabels the next button with the "back" text.
void Popup_AlgorithmTravelClear::SetNextButton() {
  DesignSystem::CustomButton* next = btn_next.Get();
  if (!next) return;
  // The label's localisation key, so that a language switch shows it again.
  Typography* label = next->txt_main.Get();
  // Without a label the key goes on the button's own object.
  engine::GameObject* holder = label ? label->gameObject() : next->gameObject();
  engine::Localize* localize = holder->GetComponent<engine::Localize>();
  // Reuses an existing component, so repeated calls do not stack several on one object.
  if (!localize) localize = holder->AddComponent<engine::Localize>();
  localize->SetTerm(BACK_LABEL_KEY);
  if (label) label->text = UtilMethod::GetLocalizedText(BACK_LABEL_KEY);
}

void Controller_AlgorithmTravelClear::Initialize() {
  Popup_AlgorithmTravelClear* popup = popup_AlgorithmTravelClear.Get();
  if (!popup) return;
  // The popup keeps these handlers, so they hold a Ref to the controller and do nothing once it is
  // gone.
  engine::Ref<Controller_AlgorithmTravelClear> self(this);
  popup->OnClickNext = [self] {
    if (self) self->OnClickNext();
  };
  popup->OnClickReplay = [self] {
    if (self) self->OnClickReplay();
  };
}

// Arguments by position: 0 the score that picks the verdict, 1 whether next becomes back, 2 the
// stage number, 3 the next action, 4 the replay action. Absent ones read as 0, false or an empty
// function.
void Controller_AlgorithmTravelClear::OnOpen(const engine::Args& objects) {
  NextButtonDelegate = ArgOf<std::function<void()>>(objects, 3).value_or(nullptr);
  ReplayButtonDelegate = ArgOf<std::function<void()>>(objects, 4).value_or(nullptr);
  Popup_AlgorithmTravelClear* popup = popup_AlgorithmTravelClear.Get();
  if (!popup) return;
  popup->SetTextStage(std::to_string(ArgOf<int32_t>(objects, 2).value_or(0)));
  // A value of 3 gives "Perfect!" with the active star; 2, or no value, gives "Great!" with the
  // inactive one.
  if (ArgOf<int32_t>(objects, 0).value_or(0) > 2) {
    popup->SetTextClear("Perfect!");
    popup->SetPerfactImage();
  } else {
    popup->SetTextClear("Great!");
    popup->SetGreatImage();
  }
  if (ArgOf<bool>(objects, 1).value_or(false)) popup->SetNextButton();
}

// The action is taken by value, so it stays alive while it runs even if the delegate it came from
// is replaced. An empty action just closes the frame.
void Controller_AlgorithmTravelClear::RunThenClose(std::function<void()> action) {
  if (action) action();
  UIManager::Instance()->CloseFrame(true);
}

}  // namespace KIVO
