// The step contents controller: opened with [step (LearningStep), chapter (ChapterDTO)] behind the
// TEK overlay, it loads the practices, icons and card templates, then builds the video group and one
// group per practice (circuit card, one card per mission). Taps open the theory page, the circuit
// lesson or a coding mission with the records captured when the cards were built; every refresh
// recolours the mission marks from the server. Late callbacks after the page has gone do nothing.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/framework/Controller.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"

namespace LearningCourse {

class Controller_LearningStepContents : public KIVO::Controller {
 public:
  static constexpr const char* CIRCUIT_SCENE = "Scenes/CircuitAssembleScene";
  static constexpr const char* CODING_SCENE = "Scenes/CodingSimulationScene";
  static constexpr const char* VIEWED_EVENT = "viewed_learningStepContents";
  static constexpr const char* PURCHASE_EVENT = "clicked_purchaseKit";

  std::vector<Common::PracticeData> practiceDataList;
  std::vector<engine::Ref<Card>> missionCardList;
  std::optional<Common::ChapterVideo> chapterVideo;
  std::shared_ptr<Common::LearningStep> step;
  Common::ChapterDTO chapterData;

  Page_LearningStepContents* page_LearningStepContents() const { return page_.Get(); }
  Model_LearningStepContents* model_LearningStepContents() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& args) override;
  void OnRefresh() override;
  void OnClose() override {}
  void OnDestroy() override;

  void OnClickBack();
  void OnClickPurchase();
  // The marks of the mission cards by running mission number, from a fresh practice load.
  engine::Task<> SetCardsComplete();

 private:
  engine::Task<> LoadStepContents();
  void InitializeData();
  void OnLoaded();
  void CreatePracticeGroupCards();
  PracticeCard* CreatePracticeCard(IPracticeCardCreator* creator, PracticeGroupCard* group, const char* icon, const char* titleKey,
                                   std::optional<bool> isComplete, engine::Color color);
  void OpenTheory();
  void OpenCircuit(size_t practiceIndex);
  void OpenMission(size_t practiceIndex, size_t missionIndex, const Common::PracticeData& practice,
                   const Common::MissionData& mission);

  engine::Ref<Page_LearningStepContents> page_;
  engine::Ref<Model_LearningStepContents> model_;
  engine::CancellationTokenSource closing_;
};

}  // namespace LearningCourse
