/*
 * Shows a kit's coding mission next to a simulated board and links its buttons, tabs and cards to
 * that board. Button taps and the surface toggle reach the controller through function hooks that
 * its Initialize fills in, so SetFrame has to come first. The tab list switches its own areas and
 * reports the chosen tab through hooks of its own. Both card types store text keys and look the
 * texts up again on a language change, from Awake until OnDestroy. Closing the screen pauses the
 * simulation.
 */
#include "makerspace/exploring/kitmission/KitCodingMission.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "board/inputs/setup/InputModuleSetup.h"
#include "board/run/SimulationBase.h"
#include "course/mission/taps/MissionWidgets.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/render/Renderer.h"

namespace KIVO {

namespace {

// An object that is not assigned is passed over, so callers need no check of their own.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// Also hides the stars above the level, so a card can be set again with a lower one. With three
// stars, level 2 shows the first two, 5 shows all three and -1 shows none.
void ShowStars(const std::vector<engine::Ref<engine::GameObject>>& stars, int level) {
  const int shown = std::clamp(level, 0, static_cast<int>(stars.size()));
  for (int i = 0; i < static_cast<int>(stars.size()); ++i) Show(stars[static_cast<size_t>(i)], i < shown);
}

}  // namespace

// ---- mission list ----

void MissionList::Fields(engine::FieldVisitor& v) {
  v.Field("toggle_coding", toggle_coding);
  v.Field("toggle_input", toggle_input);
  v.Field("toggle_serial", toggle_serial);
  v.Field("tr_codingContentsGroup", tr_codingContentsGroup);
  v.Field("tr_inputContentsViewPort", tr_inputContentsViewPort);
  v.Field("tr_serialMonitorViewPort", tr_serialMonitorViewPort);
  v.Field("txt_inputDevice", txt_inputDevice);
  v.Field("txt_serial", txt_serial);
  v.Field("txt_placeHolder", txt_placeHolder);
}

// The listeners hold a Ref and test it before the call, because a toggle may still report a change
// when the list has gone. A missing toggle is skipped and the other tabs still work.
void MissionList::Awake() {
  engine::Ref<MissionList> self(this);
  auto bind = [self](engine::Toggle* toggle, void (MissionList::*show)(bool)) {
    if (!toggle) return;
    toggle->onValueChanged.AddListener([self, show](bool value) {
      if (self) (self.Get()->*show)(value);
    });
  };
  bind(toggle_coding.Get(), &MissionList::ShowCodingContets);
  bind(toggle_input.Get(), &MissionList::ShowInputContents);
  bind(toggle_serial.Get(), &MissionList::ShowSerialContents);
}

// Runs for both directions of the toggle. Turning it off shows the input and the serial area
// together, so when one tab replaces another, the handler that runs last decides what is seen.
void MissionList::ShowCodingContets(bool value) {
  // The hook fires only when the tab is turned on, and before the areas are switched.
  if (value && OnClickCodingTab) OnClickCodingTab();
  Show(tr_codingContentsGroup, value);
  Show(tr_inputContentsViewPort, !value);
  Show(tr_serialMonitorViewPort, !value);
}

void MissionList::ShowInputContents(bool value) {
  if (value && OnClickInputTab) OnClickInputTab();
  Show(tr_codingContentsGroup, !value);
  Show(tr_inputContentsViewPort, value);
  Show(tr_serialMonitorViewPort, !value);
}

// The serial tab shows the input area along with its own; only the coding area gives way. Turning
// it off hides both.
void MissionList::ShowSerialContents(bool value) {
  if (value && OnClickSerialTab) OnClickSerialTab();
  Show(tr_codingContentsGroup, !value);
  Show(tr_inputContentsViewPort, value);
  Show(tr_serialMonitorViewPort, value);
}

// Changes whether the tab can be used and its text colour. The toggle's value and the area now
// shown stay as they are.
void MissionList::SetToggleInput(bool active) {
  if (toggle_input) toggle_input->SetInteractable(active);
  if (txt_inputDevice) txt_inputDevice->color = active ? KIVOColor::primary_400() : KIVOColor::gray_150();
}

void MissionList::SetToggleSerial(bool active) {
  if (toggle_serial) toggle_serial->SetInteractable(active);
  if (txt_serial) txt_serial->color = active ? KIVOColor::primary_400() : KIVOColor::gray_150();
}

// ---- kit mission card ----

void KivoKitCodingMissionCard::Fields(engine::FieldVisitor& v) {
  v.Field("txt_title", txt_title);
  v.Field("txt_description", txt_description);
  v.Field("gmo_star", gmo_star);
  v.Field("localizedTitleKey", localizedTitleKey);
  v.Field("localizedDescriptionKey", localizedDescriptionKey);
}

// The language event is shared and does not belong to this card, so the listener's handle is kept
// for OnDestroy to remove it.
void KivoKitCodingMissionCard::Awake() {
  engine::Ref<KivoKitCodingMissionCard> self(this);
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self) self->SetLocalizedText();
  });
}

void KivoKitCodingMissionCard::OnDestroy() { engine::Localization::onLanguageChanged.RemoveListener(languageListener_); }

// The keys are stored before the lookup, which reads them from the fields; the language listener
// later uses the same fields.
void KivoKitCodingMissionCard::SetCard(const LearningCourse::Common::Missions& mission, int level) {
  localizedTitleKey = mission.missionTitle;
  localizedDescriptionKey = mission.missionDetail;
  SetLocalizedText();
  ShowStars(gmo_star, level);
}

void KivoKitCodingMissionCard::SetLocalizedText() {
  if (txt_title) txt_title->text = UtilMethod::GetLocalizedText(localizedTitleKey);
  if (txt_description) txt_description->text = UtilMethod::GetLocalizedText(localizedDescriptionKey);
}

// ---- coding lecture card ----

void CodingLectureCard::Fields(engine::FieldVisitor& v) {
  v.Field("btn_card", btn_card);
  v.Field("txt_Title", txt_Title);
  v.Field("img_complete", img_complete);
  v.Field("gmo_pro", gmo_pro);
  v.Field("gmo_stars", gmo_stars);
  v.Field("localizedKey", localizedKey);
}

// The listener goes through SetLocalizedTextTitle and not SetTextTitle, so a language change uses
// the key already stored.
void CodingLectureCard::Awake() {
  BindClick(btn_card.Get(), this, &CodingLectureCard::OnClickCard);
  engine::Ref<CodingLectureCard> self(this);
  languageListener_ = engine::Localization::onLanguageChanged.AddListener([self] {
    if (self) self->SetLocalizedTextTitle();
  });
}

void CodingLectureCard::OnDestroy() { engine::Localization::onLanguageChanged.RemoveListener(languageListener_); }

void CodingLectureCard::SetTextTitle(const std::string& key) {
  localizedKey = key;
  SetLocalizedTextTitle();
}

void CodingLectureCard::SetLocalizedTextTitle() {
  if (txt_Title) txt_Title->text = UtilMethod::GetLocalizedText(localizedKey);
}

void CodingLectureCard::SetLevel(int level) { ShowStars(gmo_stars, level); }

// Unknown and not done look the same: both an empty value and false give the grey colour.
void CodingLectureCard::SetComplete(std::optional<bool> isComplete) {
  if (img_complete) img_complete->color = isComplete.value_or(false) ? KIVOColor::success_500() : KIVOColor::gray_100();
}

void CodingLectureCard::SetPro(bool isPro) { Show(gmo_pro, isPro); }

// ---- screen ----

void Page_KitCodingMisson::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_startCoding", btn_startCoding);
  v.Field("toggle_surface", toggle_surface);
}

void Page_KitCodingMisson::Initialize() {
  BindClick(btn_back.Get(), this, &Page_KitCodingMisson::OnClickBack);
  BindClick(btn_startCoding.Get(), this, &Page_KitCodingMisson::OnClickCodingStart);
  if (toggle_surface) {
    engine::Ref<Page_KitCodingMisson> self(this);
    // The hook is read at each change and not when the listener is added, so the controller can
    // fill it in after this has run.
    toggle_surface->onValueChanged.AddListener([self](bool value) {
      if (self && self->OnClickToggleExterior) self->OnClickToggleExterior(value);
    });
  }
}

void Controller_KitCodingMisson::Fields(engine::FieldVisitor& v) {
  v.Field("missionList", missionList);
  v.Field("simulationObject", simulationObject);
  v.Field("arduino", arduino);
}

// A frame of another type leaves page_ empty, and Initialize then sets no hooks.
void Controller_KitCodingMisson::SetFrame(Frame* frame) {
  page_ = engine::Ref<Page_KitCodingMisson>(dynamic_cast<Page_KitCodingMisson*>(frame));
}

void Controller_KitCodingMisson::SetModel(Model* model) {
  model_ = engine::Ref<Model_KitCodingMisson>(dynamic_cast<Model_KitCodingMisson*>(model));
}

// The page hooks come first and do not depend on the board, so the back button still works when
// the board is missing and only an error is logged.
void Controller_KitCodingMisson::Initialize() {
  engine::Ref<Controller_KitCodingMisson> self(this);
  if (Page_KitCodingMisson* page = page_.Get()) {
    page->OnClickBack = [self] {
      if (self) self->OnClickBack();
    };
    page->OnClickCodingStart = [self] {
      if (self) self->OnClickCodingStart();
    };
    page->OnClickToggleExterior = [self](bool value) {
      if (self) self->OnClickToggleExterior(value);
    };
  }
  if (Simulation::Arduino* board = arduino.Get()) {
    // The input modules' panels go into the list's input area, or under this object when there is
    // no such area.
    engine::Transform* panels = missionList && missionList->tr_inputContentsViewPort
                                    ? missionList->tr_inputContentsViewPort->transform()
                                    : transform();
    // InitArduino is handed over as a function for the set-up to use; it is not called here.
    Simulation::SetUpBoard(board, panels, &StartSimulation::SimulationBase::InitArduino);
  } else {
    engine::Log::Error("The kit coding mission screen has no board.");
  }
}

void Controller_KitCodingMisson::OnClose() { StartSimulation::SimulationBase::Pause(); }

// The simulation is paused before anything is taken down. The lobby scene loads without being
// waited for, and the simulation object is destroyed explicitly and not left to the closing frame.
void Controller_KitCodingMisson::OnClickBack() {
  StartSimulation::SimulationBase::Pause();
  UIManager::Instance()->CloseFrame(true);
  UIManager::Instance()->CloseToast();
  ResourceManager::Instance()->LoadSceneAsync("Scenes/Lobby", nullptr).Forget();
  if (simulationObject) engine::Object::Destroy(simulationObject.Get());
}

void Controller_KitCodingMisson::OnClickCodingStart() {
  SetInputModuleOutline(false);
  UIManager::Instance()->CloseToast();
}

// A missing simulation object and one without a lamp end alike, with a log line and no change.
void Controller_KitCodingMisson::OnClickToggleExterior(bool value) {
  auto* lamp = simulationObject ? simulationObject->GetComponentInChildren<LearningCourse::MoodLamp>(true) : nullptr;
  if (!lamp) {
    engine::Log::Error("The kit coding mission's board carries no mood lamp.");
    return;
  }
  // The value is turned round: toggle on passes false to the lamp, toggle off passes true.
  lamp->OnClickToggleExterior(!value);
}

// Goes through the toggle instead of calling ShowInputContents, so the selected tab and the area
// shown stay in step.
void Controller_KitCodingMisson::OnClickModule() {
  if (missionList && missionList->toggle_input) missionList->toggle_input->SetIsOn(true);
  SetInputModuleOutline(false);
  UIManager::Instance()->CloseToast();
}

// Modules that are empty or have no outline are skipped, and without a board nothing happens.
void Controller_KitCodingMisson::SetInputModuleOutline(bool enabled) {
  Simulation::Arduino* board = arduino.Get();
  if (!board) return;
  for (const engine::Ref<engine::GameObject>& module : board->InputModuleObjects)
    if (module)
      if (auto* outline = module->GetComponent<engine::Outline>()) outline->SetEnabled(enabled);
}

}  // namespace KIVO
