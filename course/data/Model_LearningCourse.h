// The model of the course map (PAGE_LEARNING_COURSE): the chosen course's addresses and server id, the
// loaded course asset, card template, thumbnail atlas and grayscale material, and the two chapter
// lists (the one the cards were built from, and a fresh one for the refresh animation). It also posts
// the course feedback survey. The chapter loads and the material load turn a failure into the toast
// "message_load_failed" and keep what they had; the asset loads fail their task.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/framework/Model.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/templates/Template.h"

namespace LearningCourse {

class Model_LearningCourse : public KIVO::Model, public engine::Serializable {
 public:
  static constexpr const char* THUMBNAIL_ATLAS = "Assets/Images/LearningCourse/LearningCourse_spriteAtlas_thumbnail";
  static constexpr const char* GRAY_MATERIAL = "Materials/Common/mat_grayScale";
  static constexpr const char* SURVEY_PATH = "/user/surveys";
  static constexpr int SURVEY_CREATED = 201;

  std::shared_ptr<Common::LearningCourse> learningCourse;
  std::shared_ptr<engine::Template> stepCardPrefab;
  std::shared_ptr<engine::Template> certificationCardPrefab;  // no flow loads or reads it
  std::shared_ptr<engine::SpriteAtlas> stepCardThumbnail;
  std::vector<Common::ChapterDTO> afterChapterApiDataList;
  std::vector<Common::ChapterDTO> chapterApiDataList;
  std::vector<std::shared_ptr<ExploringContent::Common::ExploringContents>> exploringContents;  // only its count is used
  std::vector<std::shared_ptr<engine::Sprite>> contentsCardSprites;                              // only its count is used
  bool isLoadingData = false;
  std::shared_ptr<engine::Material> mat_gray;
  int COURSE_ID = 1;
  std::string learningStepCard;
  std::string learningStepCardThubnail = THUMBNAIL_ATLAS;
  std::string learningCourseStepData;

  const std::shared_ptr<Common::LearningCourse>& LearningCourse() const { return learningCourse; }
  const std::shared_ptr<engine::Template>& StepCardPrefab() const { return stepCardPrefab; }
  const std::shared_ptr<engine::Template>& CertificationCardPrefab() const { return certificationCardPrefab; }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override {}

  // Fills COURSE_ID and the addresses: BLOCK_CODING the block course (1), any other value the C course (3).
  void SetCourseDataUrlByContents(Common::LearningCourseEnum selectedId);

  // The cached loads; a failure fails the task (a failed course-asset load leaves isLoadingData true).
  engine::Task<> GetLearningCourse();
  engine::Task<> LoadStepCardPrefab();
  engine::Task<> LoadStepCardThumbnail();
  // Straight from the asset store, uncached; a failure is logged and toasted, the task succeeds.
  engine::Task<> LoadGrayMaterial();
  std::shared_ptr<engine::Sprite> GetThumbnail(const std::string& key) const;

  // chapterApiDataList from the server (a guest: the cache, seeded first).
  engine::Task<> LoadChapterProgress();
  // afterChapterApiDataList, for the refresh animation.
  engine::Task<> LoadStepsProgressAnimation();
  // Posts a survey answer ("surveyId", "response" without line feeds, "like") and toasts the outcome.
  engine::Task<> SubmitFeedback(int id, std::string response, bool isLike);

 private:
  // The chapters of COURSE_ID into list; a failure or a read that gives none is toasted, list kept.
  engine::Task<> LoadChaptersInto(std::vector<Common::ChapterDTO> Model_LearningCourse::*list);
  static void ToastLoadFailed(const std::string& what);
};

}  // namespace LearningCourse
