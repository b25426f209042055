/*
 * Runs a coding mission screen from opening to leaving. OnOpen stores the arguments and hands
 * InitializeSetting to the loading overlay; that task awaits InitializeModeling, which creates the
 * board, gathers its input panels and starts the sketch, and then wires the page. Click handlers
 * and OnRefresh work on the same board and panel lists. The flag boardHandedOver_ decides who may
 * destroy the board: it is cleared for each new board and set when the coding button passes the
 * board on. Coroutines that touch the controller after an await test their own reference to it
 * first.
 */
#include "course/mission/Controller_CodingMission.h"

#include <algorithm>
#include <stdexcept>

#include "app/cloud/AnalyticsManager.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/webview/WebViewManager.h"
#include "board/run/SimulationBase.h"
#include "course/data/LearningCourseApiRequest.h"
#include "interpreter/lexer/Utf16.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Permission.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/templates/Instantiate.h"

namespace LearningCourse {

using Common::ChapterDTO;
using Common::ContentType;
using KIVO::FRAME_KEY;
using KIVO::UIManager;
using StartSimulation::SimulationBase;

namespace {

bool Lists(const std::vector<KIVO::Enum::INPUT_DEVICE>& devices, KIVO::Enum::INPUT_DEVICE device) {
  return std::find(devices.begin(), devices.end(), device) != devices.end();
}

// The caller must pass a non-null panel. Empty entries are skipped and one matching source is
// enough, so a panel mixing a tact switch with other inputs still counts.
bool HasTactSwitchSource(const InputSourceContainer* panel) {
  for (const engine::Ref<Simulation::InputSource>& source : panel->sources)
    if (source && source->CurrentInputDevice == KIVO::Enum::INPUT_DEVICE::TACT_SWITCH) return true;
  return false;
}

}  // namespace

// ---- model ----

engine::Task<bool> Model_CodingMission::GetCodingLectureComplete(ChapterDTO chapterDto, int practiceId) {
  // The first practice with a matching id settles the answer, even if its mission list is empty.
  // For example, with id 7 only in the second PRACTICE link, the first list is read without a
  // match and the second gives the result. A link whose contents can't be read is passed over and
  // doesn't end the search.
  Common::LearningCourseApiRequest request;
  for (const Common::ApiLinker& link : chapterDto.links) {
    if (link.contentType != ContentType::PRACTICE) continue;
    engine::Task<std::optional<std::vector<Common::PracticeData>>> reading = request.GetPracticeContents(link.urlPath);
    std::optional<std::vector<Common::PracticeData>> practices = co_await reading;
    if (!practices) continue;
    for (const Common::PracticeData& practice : *practices)
      if (practice.id == practiceId) co_return !practice.missions.empty() && practice.missions[0].complete;
  }
  co_return false;
}

// ---- controller ----

void Controller_CodingMission::SetFrame(KIVO::Frame* frame) {
  // A frame of another type casts to null and leaves page_ empty, which is why the methods below
  // test the page before using it.
  page_ = engine::Ref<Page_CodingMission>(dynamic_cast<Page_CodingMission*>(frame));
}

void Controller_CodingMission::SetModel(KIVO::Model* model) {
  model_ = engine::Ref<Model_CodingMission>(dynamic_cast<Model_CodingMission*>(model));
}

void Controller_CodingMission::Initialize() {
  Page_CodingMission* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_CodingMission> self(this);
  // Turns a handler without parameters into a callback that tests the controller reference at
  // click time, not at binding time. The circuit toggle is bound separately because it takes a
  // bool.
  auto action = [self](void (Controller_CodingMission::*handler)()) {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  page->OnClickBack = action(&Controller_CodingMission::OnClickBack);
  page->OnClickSerialMonitor = action(&Controller_CodingMission::OnClickSerialMonitor);
  page->OnClickCoding = action(&Controller_CodingMission::OnClickCoding);
  page->OnClickOk = action(&Controller_CodingMission::OnClickOk);
  page->OnClickToggleCircuit = [self](bool isOn) {
    if (self) self->OnClickToggleCircuit(isOn);
  };
  page->OnClickCloseSoundInfoPopup = action(&Controller_CodingMission::OnClickCloseSoundInfoPopup);
  page->OnClickCloseLearningCourseFirstTutorial = action(&Controller_CodingMission::OnClickCloseLearningCourseFirstTutorial);
}

void Controller_CodingMission::OnOpen(const engine::Args& args) {
  data = ArgOf<std::shared_ptr<Common::CodingSimulation>>(args, 0).value_or(nullptr);
  apiData = ArgOf<Common::MissionData>(args, 1).value_or(Common::MissionData{});
  chapterDto = ArgOf<ChapterDTO>(args, 2);
  practice = ArgOf<Common::PracticeData>(args, 3);
  isKivoKit = ArgOf<bool>(args, 4).value_or(false);

  // A required value missing fails the set-up task, so the overlay's failure path closes the page.
  openError_.clear();
  // The first failing check sets the message, so if arguments 0 and 2 are both missing only
  // argument 0 is named. The test of data has to stay first, because the last branch dereferences
  // it.
  if (!data)
    openError_ = "the mission asset (argument 0) is missing";
  else if (!chapterDto)
    openError_ = "the step record (argument 2) is missing";
  else if (!practice)
    openError_ = "the practice record (argument 3) is missing";
  else if (data->missions.empty())
    openError_ = "the mission asset has no mission";

  Page_CodingMission* page = page_.Get();
  // This part runs even when openError_ is set, so each use has its own guard; the failure itself
  // is raised later, in InitializeSetting.
  if (data) {
    if (data->shouldAdjustCamera)
      if (engine::Camera* camera = engine::Camera::main()) camera->transform()->SetPosition(data->cameraPosition);
    simulationObjectPrefab = data->simulationGameObject;
    missions = data->missions;
  }
  if (page && !missions.empty()) {
    page->SetTextPageTitle(missions[0].missionTitle);
    page->SetTextLearningObjectives(missions[0].missionDetail);
  }
  if (page && isKivoKit) page->ShowToggleCircuit();
  // Must follow the assignments above: the set-up task reads openError_, data, missions and
  // simulationObjectPrefab.
  UIManager::Instance()->OpenLoading(InitializeSetting(), {}, {});
  SendEvent(VIEWED_EVENT);
}

void Controller_CodingMission::SendEvent(const char* name) const {
  using Parameter = KIVO::AnalyticsManager::Parameter;
  KIVO::AnalyticsManager::Instance()->SendEventLog(
      name, std::vector<Parameter>{Parameter("stepId", chapterDto ? chapterDto->id : 0),
                                   Parameter("pageName", isKivoKit ? "learning" : "exploring")});
}

engine::Task<> Controller_CodingMission::InitializeSetting() {
  engine::Ref<Controller_CodingMission> self(this);
  if (!openError_.empty()) throw std::runtime_error("Coding mission: " + openError_ + "; the page cannot open.");
  engine::Task<> building = InitializeModeling();
  co_await building;
  // The controller may have gone while the task was suspended, so no member is touched before this
  // test.
  if (!self) co_return;
  Page_CodingMission* page = self->page_.Get();
  self->uiTutorials.clear();
  if (page)
    for (Tutorials::Tutorial* tutorial : page->gameObject()->GetComponentsInChildren<Tutorials::Tutorial>(true)) {
      tutorial->PlayNextTutorial = [self] {
        if (self) self->PlayNextTutorial();
      };
      self->uiTutorials.emplace_back(tutorial);
    }
  // data can't be null here, since an empty openError_ means OnOpen found it.
  const std::vector<INPUT_DEVICE>& devices = self->data->inputDevices;
  if (Lists(devices, INPUT_DEVICE::SOUND_SENSOR) && !engine::Permission::HasUserAuthorizedPermission(RECORD_AUDIO))
    engine::Permission::RequestUserPermission(RECORD_AUDIO);
  if (page) {
    page->SetActiveSerialMonitorButton(Lists(devices, INPUT_DEVICE::SERIAL_MONITOR));
    // The first display uses the record the page was opened with; after a refresh,
    // RefreshMissionState replaces it with the server's answer.
    page->SetMissionState(self->apiData.complete);
  }
}

engine::Task<> Controller_CodingMission::InitializeModeling() {
  // Both checks come before the copy is made, so a failure here leaves no new board behind.
  if (!simulationObjectPrefab) throw std::runtime_error("Coding mission: the mission asset has no board template.");
  if (missions.empty()) throw std::runtime_error("Coding mission: the mission asset has no mission.");
  engine::GameObject* board = engine::Instantiate(*simulationObjectPrefab);
  // The board is recorded before the Arduino check below can throw, so OnClickBack and
  // DestroyUnhandedBoard can still find and destroy it.
  simulationObject = engine::Ref<engine::GameObject>(board);
  initTransform = engine::Ref<engine::Transform>(board->transform());
  // A new board belongs to this controller again, which also lets OnClickCoding work once more.
  boardHandedOver_ = false;
  arduino = engine::Ref<Simulation::Arduino>(board->GetComponentInChildren<Simulation::Arduino>(true));
  moveCircuitFingers = engine::Ref<Circuit::MoveCircuitFingers>(board->transform()->root()->gameObject()->GetComponent<Circuit::MoveCircuitFingers>());
  if (!arduino) throw std::runtime_error("Coding mission: the board template has no Simulation.Arduino.");

  touchedInputModules.clear();
  for (Common::TouchedInputModule* module : board->GetComponentsInChildren<Common::TouchedInputModule>()) touchedInputModules.emplace_back(module);
  inputModules.clear();
  for (Simulation::InputModule* module : board->GetComponentsInChildren<Simulation::InputModule>()) inputModules.emplace_back(module);

  engine::Ref<Controller_CodingMission> self(this);
  Page_CodingMission* page = page_.Get();
  for (const engine::Ref<Simulation::InputModule>& module : inputModules) {
    if (!module) continue;
    InputSourceContainer* panel = nullptr;
    engine::GameObject* copy = nullptr;
    // A module without a panel template uses the panel on its own game object. Otherwise a copy of
    // the template is placed under the page's modals, and only such copies go into templatePanels_
    // and start hidden.
    if (!module->GetInputSourceContainerPrefab()) {
      panel = module->gameObject()->GetComponent<InputSourceContainer>();
    } else {
      copy = engine::Instantiate(*module->GetInputSourceContainerPrefab(), page ? page->Tr_modals() : nullptr);
      if (auto* modal = copy->GetComponent<Tutorials::ModalTutorial>()) {
        modal->PlayNextTutorial = [self] {
          if (self) self->PlayNextTutorial();
        };
        modalTutorials.emplace_back(modal);
      }
      panel = copy->GetComponent<InputSourceContainer>();
      templatePanels_.emplace_back(copy);
    }
    // A missing panel is logged but doesn't stop the set-up: the module is still initialized, with
    // null, and nothing is added to the panel list.
    if (!panel) engine::Log::Error("Coding mission: the input module " + module->gameObject()->name + " has no input panel.");
    module->Initialize(panel);
    if (panel) inputSourceContainers.emplace_back(panel);
    if (copy) copy->SetActive(false);
  }
  // Waits for the loop above to finish, so that a touched module is given the panels of all input
  // modules and not just those built so far.
  for (const engine::Ref<Common::TouchedInputModule>& module : touchedInputModules)
    if (module) module->SetInputSourceContainers(inputSourceContainers);

  moduleTutorial = engine::Ref<Tutorials::ModuleHighlightTutorial>(
      board->transform()->root()->gameObject()->GetComponent<Tutorials::ModuleHighlightTutorial>());
  if (moduleTutorial)
    moduleTutorial->PlayNextTutorial = [self] {
      if (self) self->PlayNextTutorial();
    };
  SimulationBase::InitArduino(arduino.Get());
  // missions[0] exists because an empty list has already thrown. The run isn't awaited, so set-up
  // can finish while the sketch goes on.
  SimulationBase::Run(CppInterpreter::ToUtf16(missions[0].code)).Forget();
  // With no co_await in the body, this statement is what makes the function a coroutine, so the
  // throws above reach the task's promise instead of the caller directly.
  co_return;
}

void Controller_CodingMission::OnClickOk() {
  Page_CodingMission* page = page_.Get();
  if (page) page->HideLearningObjectivesPopup();
  // With a piezo buzzer the tutorial waits for the sound popup, and OnClickCloseSoundInfoPopup
  // starts it.
  if (data && data->hasPiezoBuzzer) {
    if (page) page->SetActiveSoundInfoPopup(true);
    return;
  }
  if (engine::Prefs::HasKey(FIRST_TUTORIAL_KEY))
    StartTutorial();
  else if (page)
    page->SetActiveLearningCourseFirstTutorial(true);
}

void Controller_CodingMission::OnClickCloseSoundInfoPopup() {
  if (Page_CodingMission* page = page_.Get()) page->SetActiveSoundInfoPopup(false);
  StartTutorial();
}

void Controller_CodingMission::OnClickCloseLearningCourseFirstTutorial() {
  if (Page_CodingMission* page = page_.Get()) page->SetActiveLearningCourseFirstTutorial(false);
  // Written on closing, not on showing, so a user who leaves with the overlay open will see it
  // again. OnClickOk tests only that the key exists, not its value.
  engine::Prefs::SetInt(FIRST_TUTORIAL_KEY, 1);
  SendEvent(FIRST_MISSION_EVENT);
  StartTutorial();
}

void Controller_CodingMission::OnClickCoding() {
  // One board, one editor page: a second press before the next board does nothing.
  if (boardHandedOver_ || !simulationObject || !data) return;
  boardHandedOver_ = true;
  // Of three panels where one has a tact switch, two are destroyed and that one stays. Both lists
  // are then cleared, so this controller no longer refers to the survivor.
  for (const engine::Ref<InputSourceContainer>& panel : inputSourceContainers)
    if (panel && !HasTactSwitchSource(panel.Get())) engine::Object::Destroy(panel->gameObject());
  inputSourceContainers.clear();
  templatePanels_.clear();
  // The arguments go by position. An absent step or practice is sent as id 0, which keeps the list
  // at seven entries.
  UIManager::Instance()
      ->OpenPageAsync(FRAME_KEY::PAGE_CODING_SIMULATION,
                      {simulationObject, apiData.id, chapterDto ? chapterDto->id : 0, initTransform, data->inputDevices, false,
                       practice ? practice->id : 0})
      .Forget();
  if (Page_CodingMission* page = page_.Get()) {
    page->CloseCodingEditorFirstTutorial();
    page->SetActiveModalBackground(false);
  }
}

void Controller_CodingMission::OnClickSerialMonitor() {
  // Shows each panel that has at least one serial monitor source; the break leaves only the inner
  // loop. After the handover the list is empty and the press does nothing.
  for (const engine::Ref<InputSourceContainer>& panel : inputSourceContainers) {
    if (!panel) continue;
    for (const engine::Ref<Simulation::InputSource>& source : panel->sources)
      if (source && source->CurrentInputDevice == INPUT_DEVICE::SERIAL_MONITOR) {
        panel->gameObject()->SetActive(true);
        break;
      }
  }
}

void Controller_CodingMission::OnClickToggleCircuit(bool isOn) {
  if (!simulationObject) return;
  // The value is inverted: switching the circuit view on passes false for the exterior, and
  // switching it off passes true.
  if (auto* lamp = simulationObject->GetComponentInChildren<MoodLamp>(true)) lamp->OnClickToggleExterior(!isOn);
}

void Controller_CodingMission::OnClickBack() {
  UIManager::Instance()->CloseFrame(true);
  KIVO::ResourceManager::Instance()->LoadSceneAsync(LOBBY_SCENE, {}).Forget();
  // A board that went with the editor page is that page's to destroy.
  if (!boardHandedOver_ && simulationObject) engine::Object::Destroy(simulationObject.Get());
}

void Controller_CodingMission::DestroyUnhandedBoard() {
  if (boardHandedOver_ || !simulationObject) return;
  SimulationBase::Pause();
  // Template copies hang under the page's modals, not under the board, so destroying the board
  // wouldn't remove them.
  for (const engine::Ref<engine::GameObject>& panel : templatePanels_)
    if (panel) engine::Object::Destroy(panel.Get());
  templatePanels_.clear();
  // InitializeModeling only appends to this list, so old entries would otherwise be handed to the
  // next board's modules.
  inputSourceContainers.clear();
  engine::Object::Destroy(simulationObject.Get());
  simulationObject = {};
}

void Controller_CodingMission::OnRefresh() {
  if (!data || !chapterDto || !practice) return;
  // Must run before InitializeModeling, which resets boardHandedOver_; in the other order, a board
  // owned by the editor page would look like one to destroy.
  DestroyUnhandedBoard();
  // Needed for a handed-over board, because DestroyUnhandedBoard then returns before reaching its
  // own pause.
  SimulationBase::Pause();
  InitializeModeling().Forget();
  RefreshMissionState().Forget();
  // The key is written in the same pass, so later refreshes find it and skip the hint.
  if (!engine::Prefs::HasKey(BACK_BUTTON_FIRST_TUTORIAL_KEY)) {
    if (Page_CodingMission* page = page_.Get()) page->SetActiveBackButtonFirstTutorial(true);
    engine::Prefs::SetInt(BACK_BUTTON_FIRST_TUTORIAL_KEY, 1);
  }
}

engine::Task<> Controller_CodingMission::RefreshMissionState() {
  engine::Ref<Controller_CodingMission> self(this);
  Model_CodingMission* model = model_.Get();
  if (!model) co_return;
  // chapterDto and practice are dereferenced without a test; OnRefresh has already checked both,
  // and another caller would have to do the same.
  engine::Task<bool> asking = model->GetCodingLectureComplete(*chapterDto, practice->id);
  const bool complete = co_await asking;
  if (!self) co_return;
  self->isMissionComplete = complete;
  if (Page_CodingMission* page = self->page_.Get()) page->SetMissionState(complete);
}

// Closing only pauses the simulation; the board is destroyed in OnClickBack or
// DestroyUnhandedBoard.
void Controller_CodingMission::OnClose() { SimulationBase::Pause(); }

void Controller_CodingMission::OnDestroy() {
  if (KIVO::WebViewManager::HasInstance()) KIVO::WebViewManager::Instance()->DestroyWebView();
}

}  // namespace LearningCourse
