// The unit list of one curriculum, PAGE_CURRICULUM (9), opened by a curriculum card behind the TEK
// overlay with [CurriculumData]: one LearningUnitCard per unit with its completed pages, a tap opens
// the unit. Offline it shows its load-failed panel over the cards built from what the completion read
// delivered; retry reads again once online. Not kept for reuse: each opening builds its list anew.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "curriculum/catalogue/lists/LearningCards.h"
#include "curriculum/catalogue/progress/CurriculumModels.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace Curriculum {

class Page_Curriculum : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickRetry;
  std::shared_ptr<engine::Template> curriculumUnitPrefab;
  engine::Ref<engine::GameObject> loadingCircle;
  engine::Ref<engine::GameObject> loadFailedPanel;
  engine::Ref<engine::Transform> unitContent;
  engine::Ref<KIVO::Typography> text_title;
  engine::Ref<DesignSystem::CustomButton> button_back;
  engine::Ref<DesignSystem::CustomButton> button_retry;
  std::vector<engine::Ref<LearningUnitCard>> curriculumUnitCards;

  void Initialize() override;
  void SetTitle(const std::string& title);
  // The card at position, or a new copy of the template under unitContent; none without a template.
  LearningUnitCard* CreateUnitCard(int position);
  void SetUnitCardPrefab(std::shared_ptr<engine::Template> prefab) { curriculumUnitPrefab = std::move(prefab); }
  void SetLoadingCircle(bool shown);
  void SetLoadFailedPanelActive(bool shown);
};

class Controller_Curriculum : public KIVO::Controller {
 public:
  engine::Ref<Page_Curriculum> page_Curriculum;
  engine::Ref<Model_Curriculum> model_Curriculum;

  KIVO::Frame* GetFrame() const override { return page_Curriculum.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_Curriculum.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;
  void OnClickBack();

 private:
  static engine::Task<> Open(engine::Ref<Controller_Curriculum> self, CurriculumData curriculum);
  static engine::Task<> CreateCurriculumUnitCard(engine::Ref<Controller_Curriculum> self);
  void SetUnitCard(LearningUnitCard* card, const SimpleUnitData& unit);
  void RefreshUnitCards();
};

}  // namespace Curriculum
