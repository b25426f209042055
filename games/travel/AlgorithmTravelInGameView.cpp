/*
 * Loads the templates once, then turns the model's MapData into scene objects under one holder
 * object. Awake starts Prepare, and two flags record its result: preparationOver_ says it has
 * ended, isPrepared_ that every template arrived. A round requested earlier waits in a coroutine
 * and is then built through the controller. GenerateMap and SpawnItems first move the pieces in
 * use back to the pool and then draw from it, so changing rounds reuses objects. The character and
 * the backgrounds are kept and repositioned or shown again.
 */
#include "games/travel/AlgorithmTravelInGameView.h"

#include <algorithm>

#include "app/resources/ResourceManager.h"
#include "games/travel/AlgorithmTravelInGameController.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "games/travel/AlgorithmTravelPlayer.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"

namespace KIVO {
namespace {

using KIND = AlgorithmTravelInGameView::MAP_COMPONENT_TYPE;
constexpr KIND KINDS[] = {KIND::TILE_BASIC, KIND::TILE_WATER, KIND::ITEM};

// A null result becomes an exception, so the single catch in Prepare covers every template and the
// log names the address that failed.
engine::Task<std::shared_ptr<engine::Template>> LoadTemplate(const std::string& name) {
  const std::string address = std::string(AlgorithmTravelInGameView::PREFAB_ROOT) + name;
  engine::Task<std::shared_ptr<engine::Template>> loading = ResourceManager::Instance()->LoadAssetAsync<engine::Template>(address);
  std::shared_ptr<engine::Template> loaded = co_await loading;
  if (!loaded) throw std::runtime_error("\"" + address + "\" could not be loaded");
  co_return loaded;
}

engine::Quaternion YawRotation(GameEnum::DIRECTION direction) {
  return engine::Quaternion::Euler(0, AlgorithmTravelPlayer::YawOf(direction), 0);
}

}  // namespace

void AlgorithmTravelInGameView::Awake() { Prepare().Forget(); }

engine::Task<> AlgorithmTravelInGameView::Prepare() {
  // The view can be destroyed while a load is awaited. This reference then reads as empty, and it
  // is tested after every co_await before a member is touched.
  engine::Ref<AlgorithmTravelInGameView> self(this);
  mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
  // Indexing a std::map creates the entry, so each kind starts with an empty pool, an empty active
  // list and a null template.
  for (KIND kind : KINDS) {
    cachedMapComponents[kind];
    activeMapComponents[kind];
    mapComponentPrefabs[kind];
  }
  try {
    static constexpr std::pair<KIND, const char*> PIECES[] = {
        {KIND::TILE_BASIC, "BasicTile"}, {KIND::TILE_WATER, "WaterTile"}, {KIND::ITEM, "ThunderBook"}};
    for (const auto& [kind, name] : PIECES) {
      engine::Task<std::shared_ptr<engine::Template>> loading = LoadTemplate(name);
      std::shared_ptr<engine::Template> loaded = co_await loading;
      if (!self) co_return;
      mapComponentPrefabs[kind] = loaded;
    }
    engine::Task<std::shared_ptr<engine::Template>> character = LoadTemplate("Player");
    std::shared_ptr<engine::Template> loadedCharacter = co_await character;
    if (!self) co_return;
    playerPrefab = loadedCharacter;
    for (int i = 0; i < 7; ++i) {
      // Index 0 holds Size2BackgroundMap and index 6 holds Size8BackgroundMap, the same numbering
      // that BackgroundKeyOf returns.
      engine::Task<std::shared_ptr<engine::Template>> background =
          LoadTemplate("Size" + std::to_string(i + 2) + "BackgroundMap");
      std::shared_ptr<engine::Template> loaded = co_await background;
      if (!self) co_return;
      backgroundPrefabs[static_cast<size_t>(i)] = loaded;
    }
    // Reached when no load threw, so one missing template leaves the whole view unprepared.
    isPrepared_ = true;
  } catch (const std::exception& e) {
    if (!self) co_return;
    engine::Log::Error(std::string("Algorithm travel world: the preparation failed: ") + e.what());
  }
  // Set after success and failure alike; otherwise WaitForPreparation would wait forever after a
  // failed load.
  preparationOver_ = true;
}

void AlgorithmTravelInGameView::LoadRoundWhenPrepared() {
  if (preparationOver_) {
    if (!isPrepared_) {
      engine::Log::Error("Algorithm travel world: the round is not built, the templates are missing");
      return;
    }
    GenerateMap();
    SpawnPlayer();
    SpawnItems();
    return;
  }
  // One waiting coroutine is enough: it builds from the model's MapData at the time it resumes, so
  // the round chosen last is the one that appears.
  if (roundPending_) return;
  roundPending_ = true;
  StartCoroutine(WaitForPreparation());
}

engine::Routine AlgorithmTravelInGameView::WaitForPreparation() {
  co_yield engine::Routine::WaitUntil([this] { return preparationOver_; });
  // Cleared before the round is built, and preparationOver_ is true by now, so neither call below
  // can start another wait. After a failed preparation both end in the logged error of
  // LoadRoundWhenPrepared.
  roundPending_ = false;
  // The controller's LoadRound also places the character through the model.
  if (inGameController)
    inGameController->LoadRound();
  else
    LoadRoundWhenPrepared();
}

// Called before mapHolder is dereferenced, since pieces, backgrounds and the character are all
// created as its children.
void AlgorithmTravelInGameView::EnsureMapHolder() {
  if (mapHolder) return;
  mapHolder = engine::Ref<engine::GameObject>(engine::GameObject::Create(mapHolderName, gameObject()));
}

int AlgorithmTravelInGameView::BackgroundKeyOf(int width) {
  // Width 5 gives key 3, width 1 gives 0 and width 12 gives 6, so the key is always a valid index
  // into the 7 background templates.
  return std::clamp(width, MIN_BACKGROUND_WIDTH, MAX_BACKGROUND_WIDTH) - MIN_BACKGROUND_WIDTH;
}

void AlgorithmTravelInGameView::GenerateMap() {
  if (!algorithmTravelModel) return;
  const AlgorithmTravelMapData& data = algorithmTravelModel->MapData;
  const int width = data.Width();
  const int rows = data.Rows();
  // The size grows with the rows and with how narrow the screen is. For 5 rows the base is 3.5 +
  // 0.5 * 4 = 5.5; a 16:9 screen leaves it nearly unchanged, while 4:3 multiplies it by about 1.33
  // to 7.33.
  if (engine::Camera* camera = mainCamera.Get())
    camera->orthographicSize = (DEFAULT_ORTHOGRAPHIC_SIZE + ORTHOGRAPHIC_SIZE_UNIT * static_cast<float>(rows - 1)) *
                               (ORIGINAL_SCREEN_RATIO * static_cast<float>(engine::Screen::height()) /
                                static_cast<float>(engine::Screen::width()));
  EnsureMapHolder();

  const int key = BackgroundKeyOf(width);
  // Hidden before the new one is shown, because both can be the same object when two rounds have
  // the same key.
  if (recentBackground) recentBackground->SetActive(false);
  // A reference into the map, so the assignment below also stores the new background for later
  // rounds.
  engine::Ref<engine::GameObject>& background = instantiatedBackgrounds[key];
  if (background) {
    background->SetActive(true);
  } else if (const auto& prefab = backgroundPrefabs[static_cast<size_t>(key)]) {
    background = engine::Ref<engine::GameObject>(engine::Instantiate(*prefab, mapHolder->transform()));
  }
  recentBackground = background;

  // Pieces of the previous round go back to the pool first, which lets the loops below take them
  // again.
  CleanMapComponents(KIND::TILE_BASIC);
  CleanMapComponents(KIND::TILE_WATER);
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < rows; ++y) {
      const char c = data.CellAt(Position2D(x, y));
      if (c == '0') {
        FillEmptySpaceByWater(x, y);
        continue;
      }
      const engine::Vector3 cell = algorithmTravelModel->WorldPositionOf(Position2D(x, y));
      // Stacks as many tiles as the digit says: '3' runs k from 0 to 2 and places tiles at heights
      // -0.5, 0 and 0.5. The lowest tile lies level with the water.
      for (int k = 0; k <= c - '1'; ++k)
        InstantiateOrCacheMapComponent(KIND::TILE_BASIC, engine::Vector3(cell.x, UNIT_HEIGHT * static_cast<float>(k - 1), cell.z));
    }
}

void AlgorithmTravelInGameView::FillEmptySpaceByWater(int x, int y) {
  const engine::Vector3 cell = algorithmTravelModel->WorldPositionOf(Position2D(x, y));
  // The cell's own height is ignored; water always lies one unit below zero.
  InstantiateOrCacheMapComponent(KIND::TILE_WATER, engine::Vector3(cell.x, -UNIT_HEIGHT, cell.z));
}

// Prefers a pooled piece and instantiates when the pool has none left. Either way the piece joins
// the active list, which is how CleanMapComponents finds it later. Returns null when the kind has
// no template.
engine::GameObject* AlgorithmTravelInGameView::InstantiateOrCacheMapComponent(KIND kind, engine::Vector3 position) {
  EnsureMapHolder();
  std::vector<engine::Ref<engine::GameObject>>& cache = cachedMapComponents[kind];
  engine::GameObject* object = nullptr;
  // A pooled reference may point to an object destroyed in the meantime; such entries are
  // discarded until a live one turns up.
  while (!object && !cache.empty()) {
    object = cache.back().Get();
    cache.pop_back();
  }
  if (object) {
    // The position has to be set before activation, because AlgorithmTravelItem::OnEnable reads it
    // as the base of its floating.
    object->transform()->SetPosition(position);
    object->SetActive(true);
  } else if (const auto& prefab = mapComponentPrefabs[kind]) {
    object = engine::Instantiate(*prefab, position, engine::Quaternion::identity, mapHolder->transform());
  } else {
    engine::Log::Error("Algorithm travel world: a map piece has no template");
    return nullptr;
  }
  activeMapComponents[kind].push_back(engine::Ref<engine::GameObject>(object));
  return object;
}

void AlgorithmTravelInGameView::CleanMapComponents(KIND kind) {
  std::vector<engine::Ref<engine::GameObject>>& active = activeMapComponents[kind];
  while (!active.empty()) {
    engine::Ref<engine::GameObject> object = active.back();
    active.pop_back();
    // Objects already destroyed are dropped here and do not enter the pool.
    if (!object) continue;
    object->SetActive(false);
    cachedMapComponents[kind].push_back(object);
  }
}

void AlgorithmTravelInGameView::SpawnPlayer() {
  if (!algorithmTravelModel) return;
  const AlgorithmTravelMapData& data = algorithmTravelModel->MapData;
  const engine::Vector3 position = algorithmTravelModel->WorldPositionOf(data.playerPosition);
  const engine::Quaternion rotation = YawRotation(AlgorithmTravelModel::DirectionByString(data.playerDirection));
  // Later rounds move the existing character, so the links made at its creation stay valid.
  if (player) {
    player->transform()->SetPosition(position);
    player->transform()->SetRotation(rotation);
    return;
  }
  if (!playerPrefab) return;
  EnsureMapHolder();
  player = engine::Ref<engine::GameObject>(engine::Instantiate(*playerPrefab, position, rotation, mapHolder->transform()));
  if (auto* character = player->GetComponent<AlgorithmTravelPlayer>()) {
    character->algorithmTravelModel = algorithmTravelModel;
    character->inGameController = inGameController;
    // The controller needs this reference right after the first spawn, to turn the character and
    // to hand it to the model.
    if (inGameController) inGameController->player = engine::Ref<AlgorithmTravelPlayer>(character);
  } else {
    engine::Log::Error("Algorithm travel world: the character template has no AlgorithmTravelPlayer");
  }
}

void AlgorithmTravelInGameView::SpawnItems() {
  // Runs before the model is tested, so old items disappear even when there is nothing to place.
  CleanMapComponents(KIND::ITEM);
  if (!algorithmTravelModel) return;
  for (Position2D item : algorithmTravelModel->MapData.itemPositions) {
    engine::Vector3 at = algorithmTravelModel->WorldPositionOf(item);
    at.y += ITEM_HEIGHT;
    InstantiateOrCacheMapComponent(KIND::ITEM, at);
  }
  // CheckTargetItem compares an interaction's target with this name, so it has to come from the
  // same template as the items.
  if (inGameController && mapComponentPrefabs[KIND::ITEM]) inGameController->ItemName = mapComponentPrefabs[KIND::ITEM]->name();
}

}  // namespace KIVO
