// Builds the 3D scene of a round from templates: the height map as columns of tiles with water in the
// gaps, a background per map width (created once, then shown or hidden), the items and the character.
// Tiles, water and items are pooled per kind and never destroyed. The templates load when the view is
// added (one after another); a failed load is logged and leaves the view unprepared.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace KIVO {

class AlgorithmTravelInGameController;
class AlgorithmTravelModel;

class AlgorithmTravelInGameView : public engine::Behaviour {
 public:
  enum class MAP_COMPONENT_TYPE { TILE_BASIC = 0, TILE_WATER = 1, ITEM = 2 };
  static constexpr float DEFAULT_ORTHOGRAPHIC_SIZE = 3.5f;
  static constexpr float ORTHOGRAPHIC_SIZE_UNIT = 0.5f;
  static constexpr float UNIT_HEIGHT = 0.5f;
  static constexpr float TILE_SIZE = 0.5f;
  static constexpr float ITEM_HEIGHT = 0.3f;
  static constexpr float ORIGINAL_SCREEN_RATIO = 1.7777f;
  static constexpr int MIN_BACKGROUND_WIDTH = 2;
  static constexpr int MAX_BACKGROUND_WIDTH = 8;
  static constexpr const char* mapHolderName = "Generated Map";
  static constexpr const char* PREFAB_ROOT = "Prefabs/CodingGame/AlgorithmTravel/";

  AlgorithmTravelModel* algorithmTravelModel = nullptr;
  AlgorithmTravelInGameController* inGameController = nullptr;
  engine::Ref<engine::Camera> mainCamera;
  std::shared_ptr<engine::Template> playerPrefab;
  std::array<std::shared_ptr<engine::Template>, 7> backgroundPrefabs;
  engine::Ref<engine::GameObject> mapHolder;
  std::map<MAP_COMPONENT_TYPE, std::shared_ptr<engine::Template>> mapComponentPrefabs;
  std::map<MAP_COMPONENT_TYPE, std::vector<engine::Ref<engine::GameObject>>> cachedMapComponents;
  std::map<MAP_COMPONENT_TYPE, std::vector<engine::Ref<engine::GameObject>>> activeMapComponents;
  std::map<int, engine::Ref<engine::GameObject>> instantiatedBackgrounds;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> recentBackground;

  void Awake() override;
  bool IsPrepared() const { return isPrepared_; }
  bool IsPreparationOver() const { return preparationOver_; }
  // Builds the round once the preparation is over (at once when it is); nothing when it failed.
  void LoadRoundWhenPrepared();

  void GenerateMap();
  void SpawnPlayer();
  void SpawnItems();
  engine::GameObject* InstantiateOrCacheMapComponent(MAP_COMPONENT_TYPE kind, engine::Vector3 position);
  void CleanMapComponents(MAP_COMPONENT_TYPE kind);
  void FillEmptySpaceByWater(int x, int y);
  // The background key of a map width: width − 2, the nearest existing one outside 2..8.
  static int BackgroundKeyOf(int width);

 private:
  engine::Task<> Prepare();
  engine::Routine WaitForPreparation();
  void EnsureMapHolder();

  bool isPrepared_ = false;
  bool preparationOver_ = false;
  bool roundPending_ = false;
};

}  // namespace KIVO
