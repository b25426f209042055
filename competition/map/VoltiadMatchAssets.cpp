/*
 * Turns authored places into the legs of a run and into their cards. CreateTask pairs each counted
 * destination with the one before it, and CreateTaskCards copies the card template once per leg.
 * CellIndex turns a column and row into a position in the anchor list. The legs are worked out
 * from taskLocations on each call, so nothing is cached here.
 */
#include "competition/map/VoltiadMatchAssets.h"

#include <fmt/format.h>

#include "competition/map/TaskCard.h"
#include "platform/core/log/Log.h"
#include "platform/templates/Instantiate.h"

namespace Voltiad::Common {

int CellIndex(int xPoint, Numeric yPoint) {
  int row = static_cast<int>(yPoint);
  if (xPoint < 1 || xPoint > X_GRID_NUM || row < 1 || row > Y_GRID_NUM) return -1;
  // Columns and rows count from 1, so 3C gives (3 - 1) * 5 + (3 - 1) = 12.
  return (xPoint - 1) * Y_GRID_NUM + (row - 1);
}

TaskCard* VoltiadTask::CreateTaskCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent) const {
  if (!card) {
    engine::Log::Error("No task-card template: the card of leg " + std::to_string(taskId) + " is not built");
    return nullptr;
  }
  engine::GameObject* copy = engine::Instantiate(*card, parent, false);
  TaskCard* taskCard = copy ? copy->GetComponent<TaskCard>() : nullptr;
  if (!taskCard) {
    engine::Log::Error("The task-card template has no TaskCard");
    return nullptr;
  }
  taskCard->SetTask(startPoint, endPoint);
  taskCard->taskId = taskId;
  return taskCard;
}

std::vector<VoltiadTask> VoltiadTaskGroup::CreateTask() const {
  std::vector<VoltiadTask> tasks;
  TaskLocation previous(std::make_shared<VoltiadTaskBaseData>(START_NAME));
  for (const TaskLocation& location : taskLocations) {
    if (!location.IsDestination() || location.ignore) continue;
    // The id is the number of legs made so far, so skipped places leave no gap.
    tasks.emplace_back(previous, location, static_cast<int>(tasks.size()));
    previous = location;
  }
  return tasks;
}

std::vector<engine::Ref<TaskCard>> VoltiadTaskGroup::CreateTaskCards(const std::shared_ptr<engine::Template>& card,
                                                                     engine::Transform* parent) const {
  std::vector<engine::Ref<TaskCard>> cards;
  for (const VoltiadTask& task : CreateTask()) {
    TaskCard* created = task.CreateTaskCard(card, parent);
    if (created) cards.emplace_back(created);
  }
  return cards;
}

}  // namespace Voltiad::Common
