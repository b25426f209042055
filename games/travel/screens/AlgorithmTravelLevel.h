// The round cards PAGE_ALGORITHM_TRAVEL_LEVEL: one card per round with its stars and lock, built once
// the game data and the card template are loaded and rebuilt (cards reused by index) whenever the game
// page closes back to it. A locked card ignores its tap. Back leaves for the lobby scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "games/travel/AlgorithmTravelModel.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class AlgorithmTravelGameRoundCard : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void()> OnClickLevel;
  int32_t RoundIndex = 0;
  engine::Ref<Typography> txt_round;
  engine::Ref<DesignSystem::CustomButton> btn_level;
  std::vector<engine::Ref<engine::Image>> img_star;  // three, left to right
  engine::Ref<engine::GameObject> lockObject;
  std::shared_ptr<engine::Sprite> _activeStarSprite;
  std::shared_ptr<engine::Sprite> _deactiveStarSprite;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
  void SetText(const std::string& text);
  void SetActiveLock(bool active);
  bool IsLocked() const;
  void UpdateStarImage(int starCount);
};

class Page_AlgorithmTravelLevel : public Frame {
 public:
  static constexpr const char* ROUND_CARD_PREFAB = "Prefabs/CodingGame/AlgorithmTravel/AlgorithmTravelRoundCard";

  std::function<void()> OnClickBack;
  // The card template, once loaded (the template's own card component is read through it).
  std::shared_ptr<engine::Template> algorithmTravelGameRoundCard;
  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<engine::ScrollRect> scrollRect_chapters;
  engine::Ref<engine::Transform> content;
  engine::Ref<engine::Transform> grid;
  engine::Ref<engine::GameObject> loader;
  std::vector<engine::Ref<AlgorithmTravelGameRoundCard>> cards;

  void Initialize() override;
  engine::Task<> LoadRoundCard();
  bool IsRoundCardLoaded() const { return algorithmTravelGameRoundCard != nullptr; }
  // cards[index] when it exists, otherwise a new card under grid; "Round " + (index + 1).
  AlgorithmTravelGameRoundCard* CreateNewCard(int32_t index);
  void SetLoaderActive(bool active);
};

class Controller_AlgorithmTravelLevel : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  engine::Ref<Page_AlgorithmTravelLevel> page_AlgorithmTravelLevel;
  std::shared_ptr<AlgorithmTravelModel> algorithmTravelModel;
  std::function<void(int32_t)> OnClickCard;

  Frame* GetFrame() const override { return page_AlgorithmTravelLevel.Get(); }
  void SetFrame(Frame* frame) override {
    page_AlgorithmTravelLevel = engine::Ref<Page_AlgorithmTravelLevel>(dynamic_cast<Page_AlgorithmTravelLevel*>(frame));
  }
  void Initialize() override;
  // [the model (shared), the round action].
  void OnOpen(const engine::Args& objects) override;
  void OnRefresh() override { CreateRoundCards().Forget(); }
  void OnClose() override {}

  void LoadData();
  void OnClickBack();
  // Waits for the card template, then builds or updates one card per round and hides the loader.
  engine::Task<> CreateRoundCards();
};

}  // namespace KIVO
