/*
 * Holds the state of a game in progress: the chosen round, the block lists of the main and
 * function areas, the character's cell and direction, and the item counts. SetCurrentRoundIndex
 * copies a round into MapData, and UpdateMapInfo resets the progress from it. The setters for
 * area, state and speed call their listener on a real change. The movement rules work on map
 * cells, and WorldPositionOf translates a cell into scene coordinates.
 */
#include "games/travel/AlgorithmTravelModel.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/resources/ResourceManager.h"
#include "games/travel/AlgorithmTravelJsonLoader.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"

namespace KIVO {

AlgorithmTravelModel::AlgorithmTravelModel() {
  // Indexing creates both entries, so the lists exist even before Initialize.
  blocks[AREA::MAIN];
  blocks[AREA::FUNCTION];
}

// LoadSprites holds its own share of this flag, so the flag can still be read after the model is
// gone.
AlgorithmTravelModel::~AlgorithmTravelModel() { *alive_ = false; }

void AlgorithmTravelModel::Initialize() {
  LoadSprites().Forget();
  // Assigning an empty list drops the blocks of an earlier game.
  blocks[AREA::MAIN] = BlockList{};
  blocks[AREA::FUNCTION] = BlockList{};
  gameSpeedByOption = {{PLAY_SPEED::NORMAL, 1.0f}, {PLAY_SPEED::FASTER, 2.0f}, {PLAY_SPEED::FASTEST, 3.0f}};
  blockFactory = std::make_unique<AlgorithmTravelBlockFactory>(this);
}

engine::Task<> AlgorithmTravelModel::LoadSprites() {
  // Pairs each address with the member that receives the sprite, so one loop fills them all.
  static constexpr std::pair<const char*, std::shared_ptr<engine::Sprite> AlgorithmTravelModel::*> SPRITES[] = {
      {"Images/AlgorithmTravel/arrow", &AlgorithmTravelModel::FowardSprite},
      {"Images/AlgorithmTravel/spring", &AlgorithmTravelModel::JumpSprite},
      {"Images/AlgorithmTravel/turnRight", &AlgorithmTravelModel::RightSprite},
      {"Images/AlgorithmTravel/turnLeft", &AlgorithmTravelModel::LeftSprite},
      {"Images/AlgorithmTravel/thunder", &AlgorithmTravelModel::InteractionSprite},
      {"Images/AlgorithmTravel/function", &AlgorithmTravelModel::FunctionSprite}};
  // Copied before the first co_await: afterwards this may be destroyed, and then alive_ itself
  // must not be read.
  std::shared_ptr<bool> alive = alive_;
  for (const auto& [address, field] : SPRITES) {
    engine::Task<std::shared_ptr<engine::Sprite>> loading = ResourceManager::Instance()->LoadAssetAsync<engine::Sprite>(address);
    std::shared_ptr<engine::Sprite> sprite = co_await loading;
    if (!*alive) co_return;
    this->*field = std::move(sprite);
  }
}

void AlgorithmTravelModel::SetCurrentArea(AREA area) {
  // Setting the same value again is silent. The new value is stored before the listener runs, so a
  // listener that reads the model sees it.
  if (area == currentArea_) return;
  currentArea_ = area;
  if (OnAreaChanged) OnAreaChanged(area);
}

void AlgorithmTravelModel::SetCurrentState(STATE state) {
  if (state == currentState_) return;
  currentState_ = state;
  if (OnStateChanged) OnStateChanged(state);
}

void AlgorithmTravelModel::SetCurrentSpeed(PLAY_SPEED speed) {
  if (speed == currentSpeed_) return;
  currentSpeed_ = speed;
  if (OnSpeedChanged) OnSpeedChanged(speed);
  auto it = gameSpeedByOption.find(speed);
  // Scales the time of the whole engine, not just this game: FASTEST sets 3. A speed that is not
  // in the table runs at 1.
  engine::Time::SetTimeScale(it == gameSpeedByOption.end() ? 1.0f : it->second);
}

void AlgorithmTravelModel::SetCurrentRoundIndex(int32_t index) {
  currentRoundIndex_ = index;
  // With an index outside the list MapData keeps the previous round, and the progress below is
  // reset from that.
  if (index >= 0 && index < static_cast<int32_t>(AlgorithmTravelMapDatas.size()))
    MapData = AlgorithmTravelMapDatas[static_cast<size_t>(index)];
  else
    engine::Log::Error(fmt::format("Algorithm travel: there is no round {}", index));
  UpdateMapInfo();
}

void AlgorithmTravelModel::UpdateMapInfo() {
  CurrentPosition = MapData.playerPosition;
  CurrentDirection = DirectionByString(MapData.playerDirection);
  CurrentMapSize = Position2D(MapData.Width(), MapData.Rows());
  CurrentCodeIndex = 0;
  CurrentItemCount = 0;
  // The clear condition follows from the map: all its items have to be picked up.
  ClearItemCount = static_cast<int32_t>(MapData.itemPositions.size());
}

GameEnum::DIRECTION AlgorithmTravelModel::DirectionByString(const std::string& text) {
  if (text == "Right") return DIRECTION::RIGHT;
  if (text == "Down") return DIRECTION::DOWN;
  if (text == "Left") return DIRECTION::LEFT;
  // "Up" and any unknown text, the empty one included, face up.
  return DIRECTION::UP;
}

GameEnum::DIRECTION AlgorithmTravelModel::TurnedRight(DIRECTION d) {
  // Relies on the DIRECTION values being 0 to 3 in clockwise order; 3 wraps around to 0.
  return static_cast<DIRECTION>((static_cast<int>(d) + 1) % 4);
}

GameEnum::DIRECTION AlgorithmTravelModel::TurnedLeft(DIRECTION d) {
  // Adds 3 where one might subtract 1, because -1 % 4 is -1 in C++: from 0 this gives 3.
  return static_cast<DIRECTION>((static_cast<int>(d) + 3) % 4);
}

void AlgorithmTravelModel::Addblock(CODE code) {
  // Before Initialize there is no factory yet, so a temporary one makes the block.
  blocks[currentArea_].push_back(blockFactory ? blockFactory->CreateBlock(code) : AlgorithmTravelBlockFactory(this).CreateBlock(code));
  if (OnBlocksChanged) OnBlocksChanged(currentArea_);
}

void AlgorithmTravelModel::RemoveBlock(int index) {
  BlockList& list = blocks[currentArea_];
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Warning(fmt::format("Algorithm travel: no block {} to remove", index));
    return;
  }
  // The blocks behind it move up one place: after removing index 1 of 3, the former block 2 has
  // index 1.
  list.erase(list.begin() + index);
  if (OnBlocksChanged) OnBlocksChanged(currentArea_);
}

// Does not call OnBlocksChanged, unlike Addblock and RemoveBlock, so listeners do not hear of the
// clearing.
void AlgorithmTravelModel::ClearBlocks() {
  blocks[AREA::MAIN] = BlockList{};
  blocks[AREA::FUNCTION] = BlockList{};
}

int AlgorithmTravelModel::GetBlockLimit() const {
  return currentArea_ == AREA::MAIN ? MapData.mainBlockLimit : MapData.functionBlockLimit;
}

int AlgorithmTravelModel::GetCurrentBlockCount() const {
  return static_cast<int>(BlocksOf(AREA::MAIN).size() + BlocksOf(AREA::FUNCTION).size());
}

const AlgorithmTravelModel::BlockList& AlgorithmTravelModel::BlocksOf(AREA area) const {
  // A const lookup cannot insert a missing area, so it returns this shared empty list, which stays
  // valid for the whole run.
  static const BlockList none;
  auto it = blocks.find(area);
  return it == blocks.end() ? none : it->second;
}

// The list owns the block; the pointer must not be kept across RemoveBlock or ClearBlocks.
AlgorithmTravelBlock* AlgorithmTravelModel::GetCurrentBlock() const {
  const BlockList& list = BlocksOf(currentArea_);
  if (CurrentCodeIndex < 0 || CurrentCodeIndex >= static_cast<int32_t>(list.size())) return nullptr;
  return list[static_cast<size_t>(CurrentCodeIndex)].get();
}

GameEnum::CODE AlgorithmTravelModel::GetCurrentCode() const {
  AlgorithmTravelBlock* block = GetCurrentBlock();
  // With no current block the answer is FUNCTION, which the movement rule treats as a walk and not
  // a jump.
  return block ? block->Code() : CODE::FUNCTION;
}

// Forward moves only onto a neighbour of the same level; jump only onto land of another level, at
// most one up and any number down. Nothing enters water or leaves the map.
Position2D AlgorithmTravelModel::GetNextPositionDataByDirection() {
  const char h = MapData.CellAt(CurrentPosition);
  Position2D target = CurrentPosition;
  switch (CurrentDirection) {
    case DIRECTION::UP: ++target.y; break;
    case DIRECTION::RIGHT: ++target.x; break;
    case DIRECTION::DOWN: --target.y; break;
    case DIRECTION::LEFT: --target.x; break;
  }
  // At the edge the target falls back to the current cell, so the character stays put. The inner
  // max keeps the upper bound from dropping below 0 on an empty map, which std::clamp does not
  // allow.
  target.x = std::clamp(target.x, 0, std::max(0, MapData.Width() - 1));
  target.y = std::clamp(target.y, 0, std::max(0, MapData.Rows() - 1));
  const char t = MapData.CellAt(target);
  const bool isJump = GetCurrentCode() == CODE::JUMP;
  // Digits have consecutive character codes, so the heights compare directly. From '2' a jump
  // reaches '3' or '1' but not '4', and a walk reaches just another '2'.
  const bool stays = t == '0' || t > h + 1 || (isJump && t == h) || (!isJump && t != h);
  if (!stays) CurrentPosition = target;
  return CurrentPosition;
}

float AlgorithmTravelModel::GetYPositionByPosition2D(Position2D cell) const {
  // Height '1' is the zero level, '3' lies two units above it and water '0' one unit below.
  return UNIT_HEIGHT * static_cast<float>(MapData.CellAt(cell) - '1');
}

engine::Vector3 AlgorithmTravelModel::WorldPositionOf(Position2D cell) const {
  // Centres the map using integer division: a width of 4 puts cells 0 to 3 at -1.5 to 1.5, a width
  // of 5 puts cells 0 to 4 at -1.5 to 2.5. The map's y runs along the world's z axis.
  const float x = static_cast<float>(-(MapData.Width() / 2)) + 0.5f + static_cast<float>(cell.x);
  const float z = static_cast<float>(-(MapData.Rows() / 2)) + 0.5f + static_cast<float>(cell.y);
  return engine::Vector3(x, GetYPositionByPosition2D(cell), z);
}

}  // namespace KIVO
