// The course map's controller: opens the chosen course, builds one step card per step paired by index
// with the server's chapter list, and on a refresh animates the cards that gained progress. Its
// waits and continuations end with the page, and a load that cannot finish fails the overlay's task
// at once instead of waiting for ever.
#pragma once

#include <functional>
#include <vector>

#include "app/common/LearningCourseEnum.h"
#include "app/framework/Controller.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/cards/LearningCourseStepCard.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Cancellation.h"
#include "platform/core/tasks/Task.h"

namespace LearningCourse {

class Controller_LearningCourse : public KIVO::Controller {
 public:
  static constexpr float COMPLETE_VALUE = 1;
  static constexpr int SURVEY_ID = 3;
  static constexpr const char* VIEWED_EVENT = "viewed_learningCourse";

  // Index = step index; a step whose card template lacks its kind's component keeps an empty place.
  std::vector<engine::Ref<LearningCourseStepCard>> learningCourseStepCards;
  Common::LearningCourseEnum currentSelectedId = Common::LearningCourseEnum::NONE_SELECTED;
  std::function<void()> closePrev;

  Page_LearningCourse* page_LearningCourse() const { return page_.Get(); }
  Model_LearningCourse* model_LearningCourse() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;
  void OnDestroy() override;

  engine::Task<> LoadLearningCourseData();
  engine::Task<> CheckPlayAnimation();
  // The share of true values; an empty list counts as complete.
  static float GetStepProgressValue(const std::vector<bool>& statuses);

  void OnClickBack();
  void OnClickSelectCourse();
  void OnClickViewMore();

 private:
  engine::Task<> LoadLearningSteps(engine::Task<> course, engine::Task<> prefab, engine::Task<> material);
  engine::Task<> CreateStepCards(engine::Task<> prefab, engine::Task<> material);
  void OnLoaded();

  engine::Ref<Page_LearningCourse> page_;
  engine::Ref<Model_LearningCourse> model_;
  engine::CancellationTokenSource closing_;
};

}  // namespace LearningCourse
