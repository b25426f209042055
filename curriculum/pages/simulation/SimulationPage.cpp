/*
 * Runs a learner's block program against the board of a circuit placed on the page. Opening stores
 * the arguments, starts loading the circuit and schedules the start; a refresh schedules the start
 * only. The run then waits for the load to finish, finds the board among the page's children,
 * reads the xml into a node tree and awaits the tree's value. Two flags steer this: running_ keeps
 * a second run from starting, and the environment's operating flag tells a waiting run that it was
 * stopped. Coroutines hold the controller by Ref and look it up again after a wait, because the
 * page may be gone by then.
 */
#include "curriculum/pages/simulation/SimulationPage.h"

#include <exception>

#include "app/common/Enum.h"
#include "blocks/BlocksEnum.h"
#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "blocks/board/Arduino.h"
#include "blocks/nodes/NodeFactory.h"
#include "blocks/runner/CourseState.h"
#include "curriculum/pages/circuit/CircuitTemplate.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"
#include "platform/device/prefs/Prefs.h"

namespace Curriculum {

using KIVO::CourseState;
using KIVO::GameObjectExtension;

namespace {

constexpr float PLAY_DELAY_SECONDS = 0.1f;
constexpr const char* PLAY_CALL = "PlaySimulating";

void SetStatus(CourseState::ExecutionStatus status) {
  // Without a CourseState in the scene the status change is dropped.
  if (CourseState* state = CourseState::Instance()) state->SetCurrentExecutionStatus(status);
}

// An empty text counts as blank too, since the search then finds nothing.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

}  // namespace

// ---- view ----

void Page_Simulation::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "Button_StopSimulation", button_stopSimulation);
  GameObjectExtension::LinkComponent(transform(), "Button_SensorMonitor", button_sensorMonitor);
  GameObjectExtension::LinkComponent(transform(), "SensorMonitorContainer", sensorMonitorContainer);
  GameObjectExtension::LinkComponent(transform(), "CircuitArea/Circuit", circuitArea);
  KIVO::BindClick(button_stopSimulation.Get(), this, &Page_Simulation::OnClickStopSimulation);
  KIVO::BindClick(button_sensorMonitor.Get(), this, &Page_Simulation::OnClickSensorMonitor);
}

// Returns null when the circuit area is not linked or no child was placed; the sensor window is
// given the circuit only after a successful placing.
engine::GameObject* Page_Simulation::CreateCircuit(const engine::Template& circuitTemplate) {
  if (!circuitArea) return nullptr;
  engine::GameObject* placed = PlaceTemplateChild(circuitTemplate, CIRCUIT_OBJECT_INDEX, circuitArea.Get());
  if (placed && sensorMonitorContainer) sensorMonitorContainer->SetChapterSensor(placed->transform());
  return placed;
}

// ---- model ----

void Model_Simulation::LoadCompleteTutorialData() {
  // A missing key reads as "false", so a first visit shows the tutorial. A stored value other than
  // "false" keeps it away.
  ShouldShowTutorial = engine::Prefs::GetString(TUTORIAL_KEY, "false") == "false";
}

void Model_Simulation::SaveTutorialCompleteData() {
  engine::Prefs::SetString(TUTORIAL_KEY, "true");
  engine::Prefs::Save();
  ShouldShowTutorial = false;
}

// ---- controller ----

void Controller_Simulation::SetFrame(KIVO::Frame* frame) {
  // A frame of another type leaves the reference null, which the later steps check before using
  // it.
  page_Simulation = engine::Ref<Page_Simulation>(dynamic_cast<Page_Simulation*>(frame));
}

void Controller_Simulation::SetModel(KIVO::Model* m) {
  model_Simulation = engine::Ref<Model_Simulation>(dynamic_cast<Model_Simulation*>(m));
}

void Controller_Simulation::Initialize() {
  // The page's callbacks capture this reference instead of the bare pointer, so a click that comes
  // after the controller is gone does nothing.
  engine::Ref<Controller_Simulation> self(this);
  if (Page_Simulation* page = page_Simulation.Get()) {
    page->OnClickStopSimulation = [self] {
      if (self) self->OnClickStopSimulation();
    };
    page->OnClickSensorMonitor = [self] {
      if (self) self->OnClickSensorMonitor();
    };
  }
  // Created only when absent, so a repeated Initialize keeps the environment and reader already in
  // use.
  if (!operatingEnvironment) operatingEnvironment = gameObject()->AddComponent<KIVO::OperatingEnvironment>();
  if (!blockReader) blockReader = std::make_unique<KIVO::BlockReader>();
}

void Controller_Simulation::OnOpen(const engine::Args& objects) {
  // A missing first argument becomes an empty path, which places no circuit. A missing second one
  // leaves UnitProject empty, which CreateBlocks later reports as "no unit project".
  if (Model_Simulation* m = model_Simulation.Get()) {
    m->circuitPath = ArgOf<std::string>(objects, 0).value_or("");
    m->UnitProject = ArgOf<CurriculumUnitProject>(objects, 1);
  }
  // Kept in a member so that CreateBlocks can wait for it: the load may take longer than the start
  // delay.
  circuitLoadTask = LoadCircuitItems();
  SchedulePlay();
}

void Controller_Simulation::SchedulePlay() {
  Invoke([this] { PlaySimulating(); }, PLAY_DELAY_SECONDS, PLAY_CALL);
}

engine::Task<> Controller_Simulation::LoadCircuitItems() {
  engine::Ref<Controller_Simulation> self(this);
  Model_Simulation* m = model_Simulation.Get();
  Page_Simulation* page = page_Simulation.Get();
  if (!m || !page) co_return;
  if (!IsBlank(m->circuitPath)) {
    // For the path "first_steps_traffic" the address is "CurriculumCircuit/first_steps_traffic".
    const std::string address = std::string(Model_Simulation::CIRCUIT_FOLDER) + m->circuitPath;
    engine::Task<std::shared_ptr<engine::Template>> loading =
        KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(address, true);
    std::shared_ptr<engine::Template> circuit;
    try {
      circuit = co_await loading;
    } catch (const std::exception& e) {
      engine::Log::Error("The simulation circuit " + address + " did not load: " + e.what());
      // A failed load also ends before the tutorial check, while a blank path skips the loading
      // and still reaches it.
      co_return;
    }
    // The controller and its page may have been destroyed during the load, so both are looked up
    // anew and the page pointer from before the wait is not used.
    if (!self) co_return;
    page = self->page_Simulation.Get();
    engine::GameObject* placed = circuit && page ? page->CreateCircuit(*circuit) : nullptr;
    if (!placed) co_return;
    for (KIVO::CircuitItem* item : placed->GetComponentsInChildren<KIVO::CircuitItem>()) {
      self->circuitItems.emplace_back(item);
      item->Initialize();
      item->currentCircuitState = KIVO::Enum::CIRCUIT_STATE::ASSEMBLED;
      item->SetCircuitItem();
    }
  }
  m = self->model_Simulation.Get();
  if (!m) co_return;
  m->LoadCompleteTutorialData();
  if (!m->ShouldShowTutorial) co_return;
  KIVO::UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_CURRICULUM_UNIT_TUTORIAL,
                       {KIVO::Enum::CURRICULUM_TEMPLATE_TUTORIAL::SIMULATION})
      .Forget();
  // Stored as soon as the popup is requested, not when it closes, so a tutorial left halfway is
  // not shown again.
  m->SaveTutorialCompleteData();
}

void Controller_Simulation::PlaySimulating() {
  // The tutorial's closing refresh would otherwise start a second run whose Initialize resets the
  // variables of the first.
  if (running_) {
    engine::Log::Info("The simulation is still running; the new start is skipped");
    return;
  }
  KIVO::OperatingEnvironment* environment = operatingEnvironment.Get();
  if (!environment) return;
  // Both flags go up before CreateBlocks starts, because it takes a lowered operating flag as a
  // stop and gives up.
  running_ = true;
  environment->SetIsOperating(true);
  environment->Initialize();
  CreateBlocks().Forget();
  SetStatus(CourseState::ExecutionStatus::Play);
}

engine::Task<> Controller_Simulation::CreateBlocks() {
  engine::Ref<Controller_Simulation> self(this);
  // The wait holds its own copy of the task, so its condition never reaches into a controller that
  // may be destroyed meanwhile. With no load task it is met at once.
  std::optional<engine::Task<>> loading = circuitLoadTask;
  engine::Task<> loaded = engine::WaitUntil([loading] { return !loading || loading->IsCompleted(); });
  co_await loaded;
  // A page destroyed meanwhile ended its run in OnDestroy.
  Controller_Simulation* controller = self.Get();
  if (!controller) co_return;
  KIVO::OperatingEnvironment* environment = controller->operatingEnvironment.Get();
  // Ends the run before the program has started: running_ is cleared so that a later refresh can
  // try again, and the status goes to Stop.
  auto fail = [controller, environment](const std::string& why) {
    engine::Log::Error("The simulation does not run: " + why);
    controller->running_ = false;
    if (environment) environment->SetIsOperating(false);
    SetStatus(CourseState::ExecutionStatus::Stop);
  };
  // Stopped or closed while the circuit loaded: the stop has set the status.
  if (!environment || !environment->IsOperating()) {
    controller->running_ = false;
    co_return;
  }
  // The board arrives with the placed circuit, so a blank path or a failed load ends here with no
  // board.
  KIVO::Arduino* board = controller->GetComponentInChildren<KIVO::Arduino>();
  environment->SetArduino(board);
  if (!board) {
    fail("no block board under the page");
    co_return;
  }
  Model_Simulation* model = controller->model_Simulation.Get();
  if (!model || !model->UnitProject) {
    fail("no unit project");
    co_return;
  }
  // The factory lives only in this coroutine. The reader's pointer to it is reset after a
  // successful read and after a failed one, so it cannot outlast the factory.
  KIVO::NodeFactory factory;
  factory.SetOperatingEnvironment(environment);
  try {
    controller->blockReader->SetNodeFactory(&factory);
    controller->blockReader->XmlToStringArray(model->UnitProject->xml);
    controller->blockReader->SetNodeFactory(nullptr);
  } catch (const std::exception& e) {
    controller->blockReader->SetNodeFactory(nullptr);
    fail(std::string("the program cannot be read: ") + e.what());
    co_return;
  }
  // Stays empty unless the run throws; the text then serves both as the log message and as the
  // sign of failure.
  std::string failure;
  // Held here, so that a later read cannot free the tree while it runs.
  std::shared_ptr<KIVO::Node> root = environment->Root() ? controller->blockReader->RootNode() : nullptr;
  if (root) {
    engine::Task<KIVO::BlockValue> running = root->GetValue();
    try {
      co_await running;
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "the run was cancelled";
    }
  }
  // The program may have run for a long time, so the controller is looked up again before its flag
  // is touched.
  controller = self.Get();
  if (!controller) co_return;
  if (!failure.empty()) {
    environment = controller->operatingEnvironment.Get();
    engine::Log::Error("The simulation failed: " + failure);
    if (environment) environment->SetIsOperating(false);
    SetStatus(CourseState::ExecutionStatus::Stop);
  }
  controller->running_ = false;
}

// Lowers the operating flag in any case but sets Stop only during a run, so closing a page that
// never played changes no status. running_ is left to CreateBlocks, which clears it as it
// finishes.
void Controller_Simulation::EndRun() {
  if (KIVO::OperatingEnvironment* environment = operatingEnvironment.Get()) environment->SetIsOperating(false);
  if (running_) SetStatus(CourseState::ExecutionStatus::Stop);
}

// The flag and status are set before the page closes, so the program is already told to stop when
// the page below comes back.
void Controller_Simulation::OnClickStopSimulation() {
  if (KIVO::OperatingEnvironment* environment = operatingEnvironment.Get()) environment->SetIsOperating(false);
  SetStatus(CourseState::ExecutionStatus::Stop);
  KIVO::UIManager::Instance()->CloseFrame(true);
}

void Controller_Simulation::OnClose() { EndRun(); }

void Controller_Simulation::OnDestroy() { EndRun(); }

// Uses the same 0.1 s delay as opening; PlaySimulating skips the start if a run is still going.
void Controller_Simulation::OnRefresh() { SchedulePlay(); }

void Controller_Simulation::OnClickSensorMonitor() {
  if (Page_Simulation* page = page_Simulation.Get(); page && page->sensorMonitorContainer)
    page->sensorMonitorContainer->OpenOrCloseMonitorWindow(true);
}

}  // namespace Curriculum
