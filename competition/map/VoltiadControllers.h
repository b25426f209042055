// The three controllers of the competition scene: the model controller places, paces and stops the
// robot; the task controller creates the cells and the task cards; the map controller builds the map
// (InitMap), keeps the checkpoint and applies the acceptance rule to what a cell reports. Bad content
// is logged and skipped, never fatal. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "board/robot/SimulationBot.h"
#include "competition/map/FC1Map.h"
#include "competition/map/TaskCard.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "competition/map/VoltiadTaskBase.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/templates/Template.h"

namespace Voltiad::Common {

class VoltiadModelController : public engine::Behaviour, public engine::Serializable {
 public:
  std::shared_ptr<engine::Template> gmo_simulationBotTemplate;
  engine::Ref<SimulationBot> simulationBot;

  // A copy of the robot template under parent, sized to the cell, spawned at the start facing the
  // stored initial heading; its board becomes the run loop's board.
  void InitModel(engine::Transform* parent, engine::Vector3 startPosition, engine::Vector2 cellSize);
  void SpawnModel(float x, float y, float z, bool isInitial);
  // Pauses the sketch, then the wheels, the turn accumulator and the moving flag are cleared.
  void StopSimulationBot();
  void SetZinItialValue();
  void SetZCacheValue();
  void SetModelVelocity(float velocity);
  bool GetBotMovingState() const;

  void Fields(engine::FieldVisitor& v) override { v.Field("gmo_simulationBotTemplate", gmo_simulationBotTemplate); }
};

class VoltiadTaskController : public engine::Behaviour, public engine::Serializable {
 public:
  std::shared_ptr<VoltiadTaskGroup> taskGroup;
  std::shared_ptr<engine::Template> gmo_taskCard;
  std::vector<engine::Ref<TaskCard>> taskCards;  // index = card id
  // Index = BaseIndex: the counted destinations in order, then the ignored ones (null where a
  // location was skipped).
  std::vector<engine::Ref<VoltiadTaskBase>> taskBaseGroup;

  void CreateTasks(float cellWidth, float cellHeight, FC1Map* map, std::function<void(int)> onTaskComplete);
  void InitTaskCards(engine::Transform* parent);
  void SetTaskCardComplete(int id);
  bool GetTaskCardIsComplete(int id) const;
  int GetTaskCardsCount() const { return static_cast<int>(taskCards.size()); }
  // The cell of destination id; -1 (logged) for an id without a cell.
  int GetMapIndex(int id) const;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("taskGroup", taskGroup);
    v.Field("gmo_taskCard", gmo_taskCard);
  }
};

// What the acceptance rule did with a reported id.
enum class TaskAcceptance { Respawned, Refused, Accepted, RunEnded };

class VoltiadMapController : public engine::Behaviour, public engine::Serializable {
 public:
  static constexpr const char* MAP_PARENT_NAME = "VoltiadMap";

  std::function<void(int)> OnTaskComplete;  // a destination's id, -1 for a trap
  std::function<void()> OnMapOut;
  float mapWidthSize = 0;
  std::shared_ptr<engine::Template> fc1MapTemplate;
  engine::Ref<VoltiadModelController> modelController;
  engine::Ref<VoltiadTaskController> taskController;
  engine::Ref<engine::GameObject> gmo_Map;
  engine::Ref<engine::Transform> popupCanvasTransform;
  engine::Ref<FC1Map> fc1Map;
  int currentCompleteTaskId = -1;  // the checkpoint; -1 is the start point

  void Awake() override;
  // Builds the map, the robot and the cells; false (logged) when the map cannot be built.
  bool InitMap();
  void SpawnModel(bool isInitial);
  void Respawn(bool isInitial);
  void StopBot();
  void SetModelVelocity(float width);
  void SetCurrentCompleteTaskIndex(int id) { currentCompleteTaskId = id; }
  void SetZinInitialValue();
  void SetZCacheValue();
  void DestroyMap();

  // The play screen's rule for a reported id: a trap respawns; id 0 is accepted at any time; a higher
  // id only when every lower card is complete and the run has not finished; an id at or past the
  // card count completes nothing. Acceptance completes the card, moves the checkpoint, stores the
  // heading and jumps the robot to the cell; the last card ends the run.
  TaskAcceptance AcceptTask(int id, bool runFinished);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Voltiad::Common
