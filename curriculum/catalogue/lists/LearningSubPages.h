// The learning hub's two tabs, sub-pages of PAGE_LEARNING_MAIN that the hub initialises and drives:
// SubPage_LearningCurriculum at "PanelArea/Area_Curriculum" (one LearningCurriculumCard per curriculum
// with c/t completed units; a tap opens PAGE_CURRICULUM) and SubPage_LearningUnit at
// "PanelArea/Area_Unit" (one LearningUnitCard per unit of the whole catalogue, once each, with d/n
// completed pages; a tap opens the unit). Each builds its cards once from a finished, uncancelled
// catalogue load and then only refreshes them; a tab closed while its load is pending cancels it and
// rebuilds from scratch when shown again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace Curriculum {

// What both tab views share: the hidden grid object copied under the content, the grid and title
// copies by key, and the loading circle.
class LearningListView : public KIVO::Frame {
 public:
  engine::Ref<engine::GameObject> loadingCircle;
  engine::Ref<engine::Transform> contentTransform;
  std::map<std::string, engine::Ref<engine::GameObject>> grids;
  std::map<std::string, engine::Ref<engine::GameObject>> titles;

  // A key is accepted once.
  void AddGridToDictionary(const std::string& key, engine::GameObject* grid);
  void AddTitleToDictionary(const std::string& key, engine::GameObject* title);
  bool IsGridContainsKey(const std::string& key) const { return grids.count(key) > 0; }
  // Destroys every grid copy, then every title copy, then clears both maps.
  void ClearAllContents();
  void SetLoadingCircle(bool shown);

 protected:
  // An activated copy of original under the content; none without either.
  engine::GameObject* CopyUnderContent(const engine::Ref<engine::GameObject>& original);
  // A copy of the card template inside the grid of that key, with its component C.
  template <class C>
  C* CreateCardIn(const engine::Template* prefab, const std::string& gridKey);
};

class SubPage_LearningCurriculum : public LearningListView {
 public:
  engine::Ref<engine::GameObject> titlePrefab;
  engine::Ref<engine::GameObject> curriculumGridPrefab;

  void Initialize() override;
  engine::GameObject* CreateTitle() { return CopyUnderContent(titlePrefab); }
  engine::GameObject* CreateCurriculumGrid() { return CopyUnderContent(curriculumGridPrefab); }
  LearningCurriculumCard* CreateCurriculumCard(const engine::Template* prefab, const std::string& gridKey);
};

class SubPage_LearningUnit : public LearningListView {
 public:
  std::function<void()> OnClickRetry;
  engine::Ref<engine::GameObject> gridPrefab;
  engine::Ref<engine::GameObject> loadFailedPanel;
  engine::Ref<DesignSystem::CustomButton> button_retry;

  void Initialize() override;
  engine::GameObject* CreateGrid() { return CopyUnderContent(gridPrefab); }
  LearningUnitCard* CreateUnitCard(const engine::Template* prefab, const std::string& gridKey);
  void SetLoadFailedPanelActive(bool shown);
};

class Controller_LearningCurriculum : public KIVO::Controller {
 public:
  static constexpr const char* GRID_KEY = "Curriculum";
  static constexpr const char* TITLE_KEY = "text_steam_subject_link_curriculum";

  engine::Ref<SubPage_LearningCurriculum> subPage_LearningCurriculum;
  engine::Ref<Model_LearningCurriculum> model_learningCurriculum;

  KIVO::Frame* GetFrame() const override { return subPage_LearningCurriculum.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_learningCurriculum.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;

 private:
  static engine::Task<> ShowCurriculumContents(engine::Ref<Controller_LearningCurriculum> self);
  static engine::Task<> CreateCurriculumCards(engine::Ref<Controller_LearningCurriculum> self);
  void CreateCurriculumCard(const CurriculumData& curriculum);
  void RefreshCurriculumCards();
};

class Controller_LearningUnit : public KIVO::Controller {
 public:
  static constexpr const char* GRID_KEY = "Unit";

  engine::Ref<SubPage_LearningUnit> subPage_LearningUnit;
  engine::Ref<Model_LearningUnit> model_LearningUnit;
  std::vector<std::string> UnitFilterList;  // the unit keys that already have a card

  KIVO::Frame* GetFrame() const override { return subPage_LearningUnit.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_LearningUnit.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnRefresh() override;

 private:
  static engine::Task<> CreateUnitCards(engine::Ref<Controller_LearningUnit> self);
  void CreateUnitCard(const SimpleUnitData& unit, const std::string& curriculumKey);
  void RefreshUnitCards();
};

}  // namespace Curriculum
