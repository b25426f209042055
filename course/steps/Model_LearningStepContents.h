// The model of the step contents page: the step's practices from the server (for a guest, the guest
// cache, seeded once per practice link), the two card templates and the icon atlas. A practice load
// that fails is logged and toasted and keeps the earlier list; the asset loads fail their task.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/Model.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Template.h"

namespace LearningCourse {

class Model_LearningStepContents : public KIVO::Model {
 public:
  static constexpr const char* GROUP_CARD_ADDRESS = "Assets/Prefabs/LearningCourse/Common/PracticeCardGroup";
  static constexpr const char* PRACTICE_CARD_ADDRESS = "Assets/Prefabs/LearningCourse/Common/PracticeCard";
  static constexpr const char* ICON_ATLAS_ADDRESS = "Assets/Images/LearningCourse/Card/LearningCourse_practice_card_image";

  std::vector<Common::PracticeData> practiceDataList;
  std::shared_ptr<engine::Template> practiceCardGroupPrefab;
  std::shared_ptr<engine::Template> practiceCardPrefab;
  std::shared_ptr<engine::SpriteAtlas> practiceCardThumbnail;

  const std::shared_ptr<engine::Template>& PracticeCardGroupPrefab() const { return practiceCardGroupPrefab; }
  const std::shared_ptr<engine::Template>& PracticeCardPrefab() const { return practiceCardPrefab; }

  void Initialize() override {}
  // The practices behind the chapter's first PRACTICE link; no link: nothing changes, no message.
  engine::Task<> LoadPracticeDatas(Common::ChapterDTO chapterData);
  engine::Task<> LoadStepCardThumbnail();
  // The group card template, then the practice card template.
  engine::Task<> LoadPracticeCardPrefab();
  std::shared_ptr<engine::Sprite> GetThumbnail(const std::string& key) const;
  // No flow of the page calls it.
  engine::Task<> ChangeContentStateToComplete(int courseId, int stepId, std::string contentName);
};

}  // namespace LearningCourse
