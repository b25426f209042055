/*
 * Builds the competition map at run time and decides what a reported task id does to the run.
 * InitMap copies the map template, then lets the model controller place the robot and the task
 * controller fill the cells. A cell's id travels out through OnTaskComplete, and the acceptance
 * rule runs only when AcceptTask is called with it. InitMap creates no task cards; until
 * InitTaskCards has filled them, AcceptTask refuses every id but -1. The checkpoint id links the
 * parts: AcceptTask moves it, and SpawnModel looks up the position that belongs to it.
 */
#include "competition/map/VoltiadControllers.h"

#include <fmt/format.h>

#include "board/core/Arduino.h"
#include "board/run/SimulationBase.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"

namespace Voltiad::Common {

// ---- model controller ----

void VoltiadModelController::InitModel(engine::Transform* parent, engine::Vector3 startPosition,
                                       engine::Vector2 cellSize) {
  if (!gmo_simulationBotTemplate) {
    engine::Log::Error("No robot template: the map has no robot");
    return;
  }
  engine::GameObject* robot = engine::Instantiate(*gmo_simulationBotTemplate, parent, false);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(robot->transform())) rect->sizeDelta = cellSize;
  SimulationBot* bot = robot->GetComponentInChildren<SimulationBot>(true);
  if (!bot) {
    engine::Log::Error("The robot template has no SimulationBot");
    return;
  }
  simulationBot = bot;
  bot->Spawn(startPosition, true);
  Simulation::Arduino* board = bot->arduino.Get();
  // The board the robot names itself comes first; the search through its children is only the
  // fallback.
  if (!board) board = robot->GetComponentInChildren<Simulation::Arduino>(true);
  if (board) StartSimulation::SimulationBase::InitArduino(board);
  else engine::Log::Error("The robot carries no board");
}

void VoltiadModelController::SpawnModel(float x, float y, float z, bool isInitial) {
  if (SimulationBot* bot = simulationBot.Get()) bot->Spawn({x, y, z}, isInitial);
}

void VoltiadModelController::StopSimulationBot() {
  // Comes before the robot test, so the pause is requested even when there is no robot to clear.
  StartSimulation::SimulationBase::Pause();
  SimulationBot* bot = simulationBot.Get();
  if (!bot) return;
  bot->right = 0;
  bot->left = 0;
  bot->stackedAngle = 0;
  bot->SetIsMoving(false);
}

void VoltiadModelController::SetZinItialValue() {
  if (SimulationBot* bot = simulationBot.Get()) bot->SetZinItialValue();
}

void VoltiadModelController::SetZCacheValue() {
  if (SimulationBot* bot = simulationBot.Get()) bot->SetZCacheValue();
}

void VoltiadModelController::SetModelVelocity(float velocity) {
  if (SimulationBot* bot = simulationBot.Get()) bot->SetMovementVelocity(velocity);
}

bool VoltiadModelController::GetBotMovingState() const {
  const SimulationBot* bot = simulationBot.Get();
  return bot && bot->IsMoving();
}

// ---- task controller ----

void VoltiadTaskController::CreateTasks(float cellWidth, float cellHeight, FC1Map* map,
                                        std::function<void(int)> onTaskComplete) {
  // Works in two passes, because the ignored destinations are numbered after the counted ones and
  // the first pass must find where they begin. For destinations A, B (ignored) and C, counted is 2
  // and ignored is 1, so A gets 0, C gets 1 and B gets 2.
  if (!taskGroup || !map) {
    engine::Log::Error("No task group or map: the map has no places");
    return;
  }
  const std::vector<TaskLocation>& locations = taskGroup->taskLocations;
  int counted = 0;
  int ignored = 0;
  for (const TaskLocation& location : locations)
    if (location.IsDestination()) ++(location.ignore ? ignored : counted);
  // Every slot starts as null and is filled only when its cell is really created, so GetMapIndex
  // can tell a skipped place from a usable one.
  taskBaseGroup.assign(static_cast<size_t>(counted + ignored), engine::Ref<VoltiadTaskBase>());

  // Holds its own copy of the callback, because the cells keep calling it after this method has
  // returned. An empty callback turns the report into a no-op.
  auto report = [onTaskComplete](int id) {
    if (onTaskComplete) onTaskComplete(id);
  };
  int nextCounted = 0;
  int nextIgnored = counted;
  for (size_t i = 0; i < locations.size(); ++i) {
    const TaskLocation& location = locations[i];
    // Numbered from the data, so a skipped place shifts no other id.
    int baseIndex = -1;
    if (location.IsDestination()) baseIndex = location.ignore ? nextIgnored++ : nextCounted++;
    const VoltiadTaskBaseData* base = location.taskBase.get();
    int index = CellIndex(location.xPoint, location.yPoint);
    if (index < 0) {
      engine::Log::Error(fmt::format("Place {} of map {} lies outside the grid (column {}, row {}); it is skipped", i,
                                     taskGroup->taskGroupId, location.xPoint, static_cast<int>(location.yPoint)));
      continue;
    }
    const auto& grid = map->tr_SpawnGrid();
    // An index inside the grid can still lack an anchor: the map may carry fewer than GRID_CELLS,
    // or an entry may be null.
    engine::RectTransform* anchor = static_cast<size_t>(index) < grid.size() ? grid[static_cast<size_t>(index)].Get() : nullptr;
    if (!base || !base->baseTemplate || !anchor) {
      engine::Log::Error(fmt::format("Place {} of map {} has no {}; it is skipped", i, taskGroup->taskGroupId,
                                     !anchor ? "cell anchor" : "template"));
      continue;
    }
    engine::GameObject* copy = engine::Instantiate(*base->baseTemplate, anchor, false);
    VoltiadTaskBase* cell = copy->GetComponent<VoltiadTaskBase>();
    if (!cell) {
      engine::Log::Error(fmt::format("The template of place {} has no VoltiadTaskBase; it is skipped", i));
      // The copy already hangs under the anchor, so it has to be removed before the place is
      // skipped.
      engine::Object::Destroy(copy);
      continue;
    }
    cell->SetColliderSize(cellWidth, cellHeight);
    cell->SetMapIndex(index);
    cell->type = base->type;
    cell->OnComplete = report;
    // A trap gets -1, the id that AcceptTask answers with a respawn, and takes no slot in
    // taskBaseGroup.
    cell->SetBaseIndex(base->type == TaskBaseType::Trap ? -1 : baseIndex);
    if (base->type != TaskBaseType::Trap) taskBaseGroup[static_cast<size_t>(baseIndex)] = cell;
  }
}

void VoltiadTaskController::InitTaskCards(engine::Transform* parent) {
  if (!taskGroup) {
    engine::Log::Error("No task group: no task cards");
    return;
  }
  // The length of this list becomes the card count, which is the upper limit for ids in
  // AcceptTask.
  taskCards = taskGroup->CreateTaskCards(gmo_taskCard, parent);
}

void VoltiadTaskController::SetTaskCardComplete(int id) {
  if (id < 0 || id >= GetTaskCardsCount() || !taskCards[static_cast<size_t>(id)]) {
    engine::Log::Warning(fmt::format("No task card {} to complete", id));
    return;
  }
  taskCards[static_cast<size_t>(id)]->SetIsComplete(true);
}

bool VoltiadTaskController::GetTaskCardIsComplete(int id) const {
  // A card that does not exist counts as incomplete, so AcceptTask refuses the ids above it.
  if (id < 0 || id >= GetTaskCardsCount() || !taskCards[static_cast<size_t>(id)]) {
    engine::Log::Warning(fmt::format("No task card {}", id));
    return false;
  }
  return taskCards[static_cast<size_t>(id)]->IsComplete();
}

int VoltiadTaskController::GetMapIndex(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= taskBaseGroup.size() || !taskBaseGroup[static_cast<size_t>(id)]) {
    engine::Log::Warning(fmt::format("No destination cell {}", id));
    return -1;
  }
  return taskBaseGroup[static_cast<size_t>(id)]->MapIndex();
}

// ---- map controller ----

void VoltiadMapController::Awake() {
  // A parent that is already set wins; the lookup by name is only the fallback.
  if (popupCanvasTransform) return;
  if (engine::GameObject* parent = engine::GameObject::Find(MAP_PARENT_NAME)) popupCanvasTransform = parent->transform();
  else engine::Log::Error("Not Found PopupCanvas");
}

bool VoltiadMapController::InitMap() {
  if (!fc1MapTemplate || !popupCanvasTransform) {
    engine::Log::Error("The map cannot be built: no map template or no parent");
    return false;
  }
  engine::GameObject* map = engine::Instantiate(*fc1MapTemplate, popupCanvasTransform.Get(), false);
  FC1Map* component = map->GetComponent<FC1Map>();
  if (!component) {
    engine::Log::Error("The map template has no FC1Map");
    engine::Object::Destroy(map);
    return false;
  }
  // Stored only once the FC1Map is found, so a failed build leaves both references as they were.
  gmo_Map = map;
  fc1Map = component;
  if (component->tr_SpawnGrid().size() < static_cast<size_t>(GRID_CELLS))
    engine::Log::Error(fmt::format("The map has {} cell anchors instead of {}; places without one are skipped",
                                   component->tr_SpawnGrid().size(), GRID_CELLS));
  component->FitColliderToPlayground();
  // The callbacks test this reference instead of using a bare this, since MapOut arrives after a
  // delay and the controller may be gone by then. They also read OnMapOut and OnTaskComplete at
  // call time, so handlers may be set after InitMap.
  engine::Ref<VoltiadMapController> self(this);
  component->MapOut = [self] {
    if (self && self->OnMapOut) self->OnMapOut();
  };
  mapWidthSize = component->GetMapSize();
  engine::Vector2 cellSize = component->GetGridRectSize();
  engine::Transform* start = component->StartingPoint();
  if (VoltiadModelController* model = modelController.Get()) {
    if (start) model->InitModel(map->transform(), start->position(), cellSize);
    else engine::Log::Error("The map has no starting point: no robot");
  }
  if (VoltiadTaskController* tasks = taskController.Get())
    tasks->CreateTasks(cellSize.x, cellSize.y, component, [self](int id) {
      if (self && self->OnTaskComplete) self->OnTaskComplete(id);
    });
  // Must follow InitModel: the model controller passes a velocity on to its current robot and
  // drops it when there is none.
  SetModelVelocity(component->GetPlaygroundRectWidth());
  return true;
}

// Returns without moving the robot when the checkpoint has no position, for example when its place
// was skipped and GetMapIndex gave -1.
void VoltiadMapController::SpawnModel(bool isInitial) {
  FC1Map* map = fc1Map.Get();
  VoltiadModelController* model = modelController.Get();
  if (!map || !model) return;
  engine::Vector3 at;
  if (currentCompleteTaskId == -1) {
    if (!map->StartingPoint()) return;
    at = map->StartingPoint()->position();
  } else {
    int index = taskController ? taskController->GetMapIndex(currentCompleteTaskId) : -1;
    const auto& grid = map->tr_SpawnGrid();
    if (index < 0 || static_cast<size_t>(index) >= grid.size() || !grid[static_cast<size_t>(index)]) return;
    at = grid[static_cast<size_t>(index)]->position();
  }
  model->SpawnModel(at.x, at.y, 0, isInitial);
}

void VoltiadMapController::Respawn(bool isInitial) {
  SpawnModel(isInitial);
  // Runs even if SpawnModel returned early, so the robot is stopped in either case.
  if (VoltiadModelController* model = modelController.Get()) model->StopSimulationBot();
}

void VoltiadMapController::StopBot() {
  if (VoltiadModelController* model = modelController.Get()) model->StopSimulationBot();
}

void VoltiadMapController::SetModelVelocity(float width) {
  if (width <= 0) engine::Log::Warning("The playground has no width: the robot does not move");
  // A hundredth of the width's share per column: where width / X_GRID_NUM is 200, the velocity is
  // 2.
  float velocity = width > 0 ? width / (X_GRID_NUM * 100.0f) : 0.0f;
  if (VoltiadModelController* model = modelController.Get()) model->SetModelVelocity(velocity);
}

void VoltiadMapController::SetZinInitialValue() {
  if (VoltiadModelController* model = modelController.Get()) model->SetZinItialValue();
}

void VoltiadMapController::SetZCacheValue() {
  if (VoltiadModelController* model = modelController.Get()) model->SetZCacheValue();
}

void VoltiadMapController::DestroyMap() {
  if (engine::GameObject* map = gmo_Map.Get()) engine::Object::Destroy(map);
  // Clearing both references makes a second call do nothing and lets SpawnModel return early until
  // a new map is built.
  gmo_Map.Reset();
  fc1Map.Reset();
}

// With three cards and only card 0 complete, id 2 is refused because card 1 is open. Id 1 is
// accepted, and id 2 then returns RunEnded, since 2 >= 3 - 1.
TaskAcceptance VoltiadMapController::AcceptTask(int id, bool runFinished) {
  // Handled before the task controller is looked up, so a trap respawns the robot at the
  // checkpoint even without one.
  if (id == -1) {
    Respawn(true);
    return TaskAcceptance::Respawned;
  }
  VoltiadTaskController* tasks = taskController.Get();
  if (!tasks || id < 0) return TaskAcceptance::Refused;
  int count = tasks->GetTaskCardsCount();
  if (id >= count) return TaskAcceptance::Refused;  // an ignored destination
  // Id 0 skips both tests, so it is accepted again after later cards or a finished run. The
  // checkpoint then goes back to 0, while cards already complete stay complete.
  if (id > 0) {
    if (runFinished) return TaskAcceptance::Refused;
    for (int lower = 0; lower < id; ++lower)
      if (!tasks->GetTaskCardIsComplete(lower)) return TaskAcceptance::Refused;
  }
  tasks->SetTaskCardComplete(id);
  // Must come before SpawnModel, which reads the checkpoint to find the target cell. Unlike
  // Respawn, this path does not pause the sketch or clear the wheels.
  SetCurrentCompleteTaskIndex(id);
  SetZinInitialValue();
  SetZCacheValue();
  SpawnModel(false);
  // With a single card, id 0 ends the run at once, as 0 >= 1 - 1.
  return id >= count - 1 ? TaskAcceptance::RunEnded : TaskAcceptance::Accepted;
}

// Lists the inputs InitMap needs; gmo_Map and fc1Map are left out because InitMap fills them
// itself.
void VoltiadMapController::Fields(engine::FieldVisitor& v) {
  v.Field("fc1MapTemplate", fc1MapTemplate);
  v.Field("modelController", modelController);
  v.Field("taskController", taskController);
  v.Field("popupCanvasTransform", popupCanvasTransform);
}

}  // namespace Voltiad::Common
