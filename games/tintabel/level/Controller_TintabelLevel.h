// The level page's controller: loads the level list behind the NILO loading popup that the scene
// start prepared, builds a heading per chapter and a card per level, and on refresh (the game page
// closed with refresh) reloads the list and updates every card's lock and stars.
#pragma once

#include <vector>

#include "app/framework/Controller.h"
#include "games/tintabel/Model_TintabelLevel.h"
#include "games/tintabel/level/Page_TintabelLevel.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class Controller_TintabelLevel : public Controller {
 public:
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  Page_TintabelLevel* page_TintabelLevel() const { return page_.Get(); }
  Model_TintabelLevel* model_TintabelLevel() const { return model_.Get(); }

  Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(Frame* frame) override;
  Model* GetModel() const override { return model_.Get(); }
  void SetModel(Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  engine::Task<> CreateLevelCards();
  engine::Task<> InitializeLevelCard(int index, std::vector<TintabelMapData> tintabelMapDatas);
  // The lock rule of the level list.
  void SetLevelCardAvailableState(int index, TintabelLevelCard* card) const;
  // Reloads the list; the cards, in hierarchy order, and the records are walked together up to the
  // shorter of the two.
  engine::Task<> ResetLevelCardState();

  void OnClickBack();
  void OnClickLearningObjective();

 private:
  void LoadData();
  engine::Task<> LoadAndCreate();

  engine::Ref<Page_TintabelLevel> page_;
  engine::Ref<Model_TintabelLevel> model_;
};

}  // namespace KIVO
