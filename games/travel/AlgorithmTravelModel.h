// The one state object of an algorithm travel scene: the rounds and tutorial steps, the learner's
// progress record, the program as block lists per area, the character's cell and heading, the game
// state and the play speed. Each change event is a single slot that the game page assigns and clears;
// raising an empty slot does nothing. The scene start owns the model; its tasks check a liveness
// flag after every wait, so a model gone with its scene is never touched by a late completion.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/util/GameEnum.h"
#include "app/util/Position2D.h"
#include "games/travel/AlgorithmTravelBlocks.h"
#include "games/travel/AlgorithmTravelData.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class AlgorithmTravelPlayer;

// What the model calls after each completed data load: the scene wiring of the scene start object.
class IAlgorithmTravelInitializer {
 public:
  virtual ~IAlgorithmTravelInitializer() = default;
  virtual void Initialize() = 0;
};

class AlgorithmTravelModel {
 public:
  using AREA = GameEnum::AREA;
  using CODE = GameEnum::CODE;
  using DIRECTION = GameEnum::DIRECTION;
  using STATE = GameEnum::STATE;
  using PLAY_SPEED = GameEnum::PLAY_SPEED;
  using BlockList = std::vector<std::unique_ptr<AlgorithmTravelBlock>>;

  static constexpr float UNIT_HEIGHT = 0.5f;

  AlgorithmTravelModel();
  ~AlgorithmTravelModel();
  AlgorithmTravelModel(const AlgorithmTravelModel&) = delete;
  AlgorithmTravelModel& operator=(const AlgorithmTravelModel&) = delete;

  Position2D CurrentPosition;
  int32_t CurrentCodeIndex = 0;
  int32_t CurrentItemCount = 0;
  int32_t ClearItemCount = 0;
  std::function<void(PLAY_SPEED)> OnSpeedChanged;
  std::function<void(STATE)> OnStateChanged;
  std::function<void(AREA)> OnAreaChanged;
  std::function<void(AREA)> OnBlocksChanged;
  std::vector<AlgorithmTravelMapData> AlgorithmTravelMapDatas;
  std::map<int32_t, std::vector<AlgorithmTravelTutorial>> AlgorithmTravelTutorialDatas;
  Position2D CurrentMapSize;
  // Unset until a load has ended (for a signed-in user: until the cloud read has ended).
  std::optional<AlgorithmTravelUserData> UserData;
  engine::Ref<AlgorithmTravelPlayer> Player;
  std::shared_ptr<engine::Sprite> FowardSprite, JumpSprite, RightSprite, LeftSprite, InteractionSprite, FunctionSprite;
  std::map<AREA, BlockList> blocks;
  DIRECTION CurrentDirection = DIRECTION::UP;
  std::map<PLAY_SPEED, float> gameSpeedByOption;
  AlgorithmTravelMapData MapData;
  std::unique_ptr<AlgorithmTravelBlockFactory> blockFactory;
  // The scene start object (a component that is an IAlgorithmTravelInitializer); none in tests.
  engine::Ref<engine::Behaviour> initializer;

  void Initialize();
  engine::Task<> LoadSprites();

  AREA CurrentArea() const { return currentArea_; }
  void SetCurrentArea(AREA area);
  STATE CurrentState() const { return currentState_; }
  void SetCurrentState(STATE state);
  PLAY_SPEED CurrentSpeed() const { return currentSpeed_; }
  // Also sets the engine's time scale, so every timed wait and animation follows it.
  void SetCurrentSpeed(PLAY_SPEED speed);
  int32_t CurrentRoundIndex() const { return currentRoundIndex_; }
  // Selects the round and starts it afresh, also when it is the current one.
  void SetCurrentRoundIndex(int32_t index);

  void UpdateMapInfo();
  static DIRECTION DirectionByString(const std::string& text);
  static DIRECTION TurnedRight(DIRECTION d);
  static DIRECTION TurnedLeft(DIRECTION d);
  void Addblock(CODE code);
  void RemoveBlock(int index);
  void ClearBlocks();
  int GetBlockLimit() const;
  int GetCurrentBlockCount() const;
  // The block at CurrentCodeIndex of the current area; none past its end.
  AlgorithmTravelBlock* GetCurrentBlock() const;
  CODE GetCurrentCode() const;
  const BlockList& BlocksOf(AREA area) const;
  Position2D GetNextPositionDataByDirection();
  float GetYPositionByPosition2D(Position2D cell) const;
  // The world position of a cell: its column and row centred on the map, at its standing height.
  engine::Vector3 WorldPositionOf(Position2D cell) const;

  // ---- data and progress ----
  engine::Task<> LoadDatas(std::function<void()> onComplete);
  AlgorithmTravelUserData LoadAlgorithmTravelUserData() const;
  void SaveAlgorithmTravelUserData(const AlgorithmTravelUserData& record, std::function<void(bool)> callback);
  void LoadUserData(std::function<void(std::string)> onComplete, std::function<void()> onNoData,
                    std::function<void(std::string)> onFailed);
  AlgorithmTravelUserData GetLatestData(const AlgorithmTravelUserData& server, const AlgorithmTravelUserData& local) const;

 private:
  void FinishLoad(const std::function<void()>& onComplete);

  AREA currentArea_ = AREA::MAIN;
  STATE currentState_ = STATE::LEVEL_SELECT;
  PLAY_SPEED currentSpeed_ = PLAY_SPEED::NORMAL;
  int32_t currentRoundIndex_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace KIVO
