// Runs the learner's block program: one block per second of game time, a function call one frame,
// following calls into the function area and back through a stack of return points. One run at a
// time: starting a run ends any earlier one. It also records a clear in the progress record, opens
// the clear popup, resets the round and advances to the next one. Added to the scene start object.
#pragma once

#include <cstdint>
#include <vector>

#include "app/util/GameEnum.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Routine.h"

namespace KIVO {

class AlgorithmTravelInGameController;
class AlgorithmTravelModel;
class AlgorithmTravelUIController;

class AlgorithmTravelCodeExecutionController : public engine::Behaviour {
 public:
  enum class RESET_TYPE { SOFT = 0, STRONG = 1 };
  // The return point of a function call: the calling block's area and position.
  struct Waypoint {
    GameEnum::AREA area = GameEnum::AREA::MAIN;
    int32_t index = 0;
    friend bool operator==(const Waypoint&, const Waypoint&) = default;
  };
  // Consecutive equal return points are kept as one entry with a count, so a function that calls
  // itself first and never returns does not grow memory every frame.
  struct WaypointEntry {
    Waypoint waypoint;
    int64_t count = 1;
  };

  static constexpr float CODE_EXECUTION_INTERVAL = 1.0f;

  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  AlgorithmTravelUIController* uiController = nullptr;
  AlgorithmTravelInGameController* inGameController = nullptr;

  void StartExecuteCode();
  void OnEnd();
  void OnClear();
  void UpdateItemAndBlockCount(int32_t items, int32_t blocks);
  void UpdateBlock(int32_t blocks);
  void ShowClearPopup(int stars);
  void Reset(RESET_TYPE type);
  void NextRound();
  // The star count of a round from its recorded best: 3 at or under minimumBlockCount, else 2.
  int StarsOf(int32_t round) const;
  static int StarsOf(const AlgorithmTravelModel* model, int32_t round);

  // The current run's return points, and how many it has pushed in all.
  const std::vector<WaypointEntry>& Waypoints() const { return waypoints_; }
  int64_t PushedWaypoints() const { return pushedWaypoints_; }
  bool IsRunning() const { return run_.IsRunning(); }

 private:
  engine::Routine ExecuteCode();
  void PushWaypoint(Waypoint waypoint);
  // Leaves finished lists for their return points; true when a block is left to run.
  bool ReturnFromFinishedLists();
  size_t CurrentListLength() const;

  engine::Coroutine run_;
  std::vector<WaypointEntry> waypoints_;
  int64_t pushedWaypoints_ = 0;
};

}  // namespace KIVO
