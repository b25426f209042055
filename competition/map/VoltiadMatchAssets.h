// The authored match content: a match group per competition (its matches pair by position with the
// server's list), a match's maps (task groups), a map's places in authored order, and the legs and
// task cards derived from them. Read-only data assets; main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace engine {
class Transform;
}

namespace Voltiad::Common {

class TaskCard;

enum class Numeric { A = 1, B = 2, C = 3, D = 4, E = 5 };
enum class TaskBaseType { Destination = 0, Trap = 1 };

class VoltiadTaskBaseData : public engine::Serializable {
 public:
  std::string name;  // localisation key
  TaskBaseType type = TaskBaseType::Destination;
  std::shared_ptr<engine::Template> baseTemplate;
  std::shared_ptr<engine::Sprite> icon;

  VoltiadTaskBaseData() = default;
  // A place made at run time: a destination without template or icon.
  explicit VoltiadTaskBaseData(std::string name) : name(std::move(name)) {}

  void Fields(engine::FieldVisitor& v) override {
    v.Field("name", name);
    v.Field("type", type);
    v.Field("baseTemplate", baseTemplate);
    v.Field("icon", icon);
  }
};

struct TaskLocation {
  std::shared_ptr<VoltiadTaskBaseData> taskBase;
  bool ignore = false;  // placed and judged, but no card
  int xPoint = 0;       // grid column 1-7
  Numeric yPoint = static_cast<Numeric>(0);

  TaskLocation() = default;
  explicit TaskLocation(std::shared_ptr<VoltiadTaskBaseData> base) : taskBase(std::move(base)) {}

  bool IsDestination() const { return taskBase && taskBase->type == TaskBaseType::Destination; }
  void Fields(engine::FieldVisitor& v) {
    v.Field("taskBase", taskBase);
    v.Field("ignore", ignore);
    v.Field("xPoint", xPoint);
    v.Field("yPoint", yPoint);
  }
};

// The grid: 7 columns of 5 rows, anchors listed column by column.
inline constexpr int X_GRID_NUM = 7;
inline constexpr int Y_GRID_NUM = 5;
inline constexpr int GRID_CELLS = X_GRID_NUM * Y_GRID_NUM;
// The cell of a location, or -1 outside columns 1-7 and rows A-E.
int CellIndex(int xPoint, Numeric yPoint);

struct VoltiadTask {
  TaskLocation startPoint;
  TaskLocation endPoint;
  bool isComplete = false;
  int taskId = 0;

  VoltiadTask(TaskLocation start, TaskLocation end, int id)
      : startPoint(std::move(start)), endPoint(std::move(end)), taskId(id) {}
  // A copy of the card template under parent, filled from this leg; null without a template.
  TaskCard* CreateTaskCard(const std::shared_ptr<engine::Template>& card, engine::Transform* parent) const;
};

class VoltiadTaskGroup : public engine::Serializable {
 public:
  static constexpr const char* START_NAME = "text_start_upper";
  int taskGroupId = 0;  // the fc-mission id of the record paths
  std::vector<TaskLocation> taskLocations;

  // Start to D1 (id 0), D1 to D2 (id 1), … over the destinations that are not ignored, in order.
  std::vector<VoltiadTask> CreateTask() const;
  std::vector<engine::Ref<TaskCard>> CreateTaskCards(const std::shared_ptr<engine::Template>& card,
                                                     engine::Transform* parent) const;

  void Fields(engine::FieldVisitor& v) override {
    v.Field("taskGroupId", taskGroupId);
    v.Field("taskLocations", taskLocations);
  }
};

class VoltiadMatch : public engine::Serializable {
 public:
  std::vector<std::shared_ptr<VoltiadTaskGroup>> TaskGroups;  // training: item 0; others: the drawn 0-4
  void Fields(engine::FieldVisitor& v) override { v.Field("TaskGroups", TaskGroups); }
};

class VoltiadMatchGroup : public engine::Serializable {
 public:
  std::vector<std::shared_ptr<VoltiadMatch>> matchGroup;
  void Fields(engine::FieldVisitor& v) override { v.Field("matchGroup", matchGroup); }
};

}  // namespace Voltiad::Common
