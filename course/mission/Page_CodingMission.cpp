/*
 * Binds the mission page's widgets to callbacks that its owner assigns, and switches and sizes the
 * page's popups, hints and bubble. Fields hands the widget references to the visitor; Initialize
 * hangs listeners on them, so they must be filled before it runs. Clicks are passed on to a
 * std::function, except for the bubble and two of the hint buttons, which the page handles itself.
 * One stored key, written when the coding editor hint is closed, decides whether that hint still
 * opens together with the bubble. The setters pass over missing widgets.
 */
#include "course/mission/Page_CodingMission.h"

#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/canvas/Canvas.h"

namespace LearningCourse {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool show) {
  if (object) object->SetActive(show);
}

// Height := the text's own height + padding, the width kept.
void FitHeight(engine::RectTransform* target, const engine::RectTransform* text, float padding) {
  // A missing target leaves nothing to size, while a missing text counts as height 0, so the
  // target shrinks to the padding alone.
  if (!target) return;
  const float height = text ? text->rect().height : 0;
  target->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::VERTICAL, height + padding);
}

// Looks up the rect on the text's own object; the null for a missing text is one that FitHeight
// accepts.
engine::RectTransform* RectOf(const engine::Ref<KIVO::Typography>& text) {
  return text ? text->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

// Keeps a pointer to the member instead of a copy of the std::function, so the callback is read at
// each release and may be assigned or replaced after Initialize. The Ref to the page is tested at
// that moment too, before the member is read.
template <class F>
void BindPointerUp(DesignSystem::CustomButton* button, Page_CodingMission* owner, F Page_CodingMission::*field) {
  if (!button) return;
  engine::Ref<Page_CodingMission> self(owner);
  button->onPointerUp.AddListener([self, field] {
    if (self && (self.Get()->*field)) (self.Get()->*field)();
  });
}

}  // namespace

void Page_CodingMission::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("tr_modals", tr_modals);
  v.Field("btn_simulationBack", btn_simulationBack);
  v.Field("btn_serialMonitor", btn_serialMonitor);
  v.Field("btn_coding", btn_coding);
  v.Field("btn_codingBubble", btn_codingBubble);
  v.Field("btn_ok", btn_ok);
  v.Field("btn_closeSoundInfoPopup", btn_closeSoundInfoPopup);
  v.Field("btn_closeLearningCourseFirstTutorial", btn_closeLearningCourseFirstTutorial);
  v.Field("btn_closeCodingEditorFirstTutorial", btn_closeCodingEditorFirstTutorial);
  v.Field("btn_closeBackButtonFirstTutorial", btn_closeBackButtonFirstTutorial);
  v.Field("gmo_codingBubble", gmo_codingBubble);
  v.Field("gmo_before", gmo_before);
  v.Field("gmo_after", gmo_after);
  v.Field("gmo_learningObjectivesPopup", gmo_learningObjectivesPopup);
  v.Field("gmo_soundInfoPopup", gmo_soundInfoPopup);
  v.Field("gmo_toggle", gmo_toggle);
  v.Field("gmo_learningCourseFirstTutorial", gmo_learningCourseFirstTutorial);
  v.Field("gmo_codingEditorFirstTutorial", gmo_codingEditorFirstTutorial);
  v.Field("gmo_backButtonFirstTutorial", gmo_backButtonFirstTutorial);
  v.Field("gmo_modalBackground", gmo_modalBackground);
  v.Field("rtr_learningObjectives", rtr_learningObjectives);
  v.Field("rtr_learningObjectivesTextArea", rtr_learningObjectivesTextArea);
  v.Field("rtr_codingBubble", rtr_codingBubble);
  v.Field("txt_pageTitle", txt_pageTitle);
  v.Field("txt_codingBubble", txt_codingBubble);
  v.Field("txt_learningObjectives", txt_learningObjectives);
  v.Field("toggle_circuit", toggle_circuit);
  v.Field("UI_PADDING", UI_PADDING);
  v.Field("TEXT_AREA_PADDING", TEXT_AREA_PADDING);
}

// Needs to run once per page: earlier listeners are not removed here, and a second one on the
// bubble button would flip the bubble twice per click.
void Page_CodingMission::Initialize() {
  KIVO::BindClick(btn_simulationBack.Get(), this, &Page_CodingMission::OnClickBack);
  KIVO::BindClick(btn_serialMonitor.Get(), this, &Page_CodingMission::OnClickSerialMonitor);
  KIVO::BindClick(btn_coding.Get(), this, &Page_CodingMission::OnClickCoding);
  engine::Ref<Page_CodingMission> self(this);
  if (btn_codingBubble)
    btn_codingBubble->onClick.AddListener([self] {
      if (self) self->SetActiveCodingBubble();
    });
  BindPointerUp(btn_ok.Get(), this, &Page_CodingMission::OnClickOk);
  BindPointerUp(btn_closeSoundInfoPopup.Get(), this, &Page_CodingMission::OnClickCloseSoundInfoPopup);
  BindPointerUp(btn_closeLearningCourseFirstTutorial.Get(), this, &Page_CodingMission::OnClickCloseLearningCourseFirstTutorial);
  if (toggle_circuit)
    toggle_circuit->onValueChanged.AddListener([self](bool isOn) {
      // The callback is tested at the time of the change, because calling an empty std::function
      // throws.
      if (self && self->OnClickToggleCircuit) self->OnClickToggleCircuit(isOn);
    });
  if (btn_closeCodingEditorFirstTutorial)
    btn_closeCodingEditorFirstTutorial->onClick.AddListener([self] {
      if (self) self->CloseCodingEditorFirstTutorial();
    });
  if (btn_closeBackButtonFirstTutorial)
    btn_closeBackButtonFirstTutorial->onClick.AddListener([self] {
      if (self) self->CloseBackButtonFirstTutorial();
    });
}

// Exactly one of the two marks is on after the call, provided both are there.
void Page_CodingMission::SetMissionState(bool isComplete) {
  SetShown(gmo_before, !isComplete);
  SetShown(gmo_after, isComplete);
}

void Page_CodingMission::SetActiveSerialMonitorButton(bool active) {
  if (btn_serialMonitor) btn_serialMonitor->gameObject()->SetActive(active);
}

void Page_CodingMission::SetActiveLearningCourseFirstTutorial(bool active) { SetShown(gmo_learningCourseFirstTutorial, active); }

void Page_CodingMission::SetActiveBackButtonFirstTutorial(bool active) { SetShown(gmo_backButtonFirstTutorial, active); }

void Page_CodingMission::SetActiveSoundInfoPopup(bool active) { SetShown(gmo_soundInfoPopup, active); }

void Page_CodingMission::SetActiveModalBackground(bool active) { SetShown(gmo_modalBackground, active); }

void Page_CodingMission::SetTextPageTitle(const std::string& key) {
  if (txt_pageTitle) txt_pageTitle->text = KIVO::UtilMethod::GetLocalizedText(key);
}

void Page_CodingMission::SetTextLearningObjectives(const std::string& key) {
  const std::string text = KIVO::UtilMethod::GetLocalizedText(key);
  if (txt_codingBubble) txt_codingBubble->text = text;
  if (txt_learningObjectives) txt_learningObjectives->text = text;
  // Fits the popup only; the bubble with the same text gets its height when SetActiveCodingBubble
  // runs.
  SetTextLengthPopup();
}

void Page_CodingMission::SetTextLengthPopup() {
  // The layout pass has to come first: a text assigned just before would otherwise still report
  // its old height.
  engine::Canvas::ForceUpdateCanvases();
  // The text area is sized before the popup because the popup is measured from it. With the
  // default paddings a text 200 high gives an area of 250 and a popup of 616.
  FitHeight(rtr_learningObjectivesTextArea.Get(), RectOf(txt_learningObjectives), static_cast<float>(TEXT_AREA_PADDING));
  FitHeight(rtr_learningObjectives.Get(), rtr_learningObjectivesTextArea.Get(), static_cast<float>(UI_PADDING));
}

void Page_CodingMission::HideLearningObjectivesPopup() { SetShown(gmo_learningObjectivesPopup, false); }

void Page_CodingMission::ShowToggleCircuit() { SetShown(gmo_toggle, true); }

void Page_CodingMission::CloseCodingEditorFirstTutorial() {
  // Readers test only whether the key exists, so the value 1 carries no meaning. The bubble itself
  // stays open.
  engine::Prefs::SetInt(CODING_EDITOR_FIRST_TUTORIAL_KEY, 1);
  SetShown(gmo_codingEditorFirstTutorial, false);
}

void Page_CodingMission::CloseBackButtonFirstTutorial() { SetShown(gmo_backButtonFirstTutorial, false); }

// Takes no state but flips the stored one; as that starts false, the first call shows the bubble.
void Page_CodingMission::SetActiveCodingBubble() {
  isActiveCodingBubble = !isActiveCodingBubble;
  SetShown(gmo_codingBubble, isActiveCodingBubble);
  // Runs after the bubble is switched on, so that its text takes part in the layout pass before
  // being measured.
  engine::Canvas::ForceUpdateCanvases();
  FitHeight(rtr_codingBubble.Get(), RectOf(txt_codingBubble), static_cast<float>(UI_PADDING));
  // Until the key is stored the hint opens and closes with the bubble, so closing the bubble alone
  // brings the hint back at the next opening. Once stored, the hint is left alone here.
  if (!engine::Prefs::HasKey(CODING_EDITOR_FIRST_TUTORIAL_KEY)) SetShown(gmo_codingEditorFirstTutorial, isActiveCodingBubble);
}

}  // namespace LearningCourse
