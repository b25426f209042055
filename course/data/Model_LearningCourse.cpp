/*
 * Holds the data behind the course map and fills it with coroutines that load assets and fetch
 * chapter progress. SetCourseDataUrlByContents must come first, since the loads take their
 * addresses and course id from the members it sets. The model may go away while a load is
 * suspended, so the loads keep an engine::Ref to it and test that before storing a result. Failed
 * chapter and grayscale material loads are logged and shown as a toast.
 */
#include "course/data/Model_LearningCourse.h"

#include <algorithm>
#include <exception>

#include "app/network/api/KivoApiRequest.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "course/data/LearningCourseApiRequest.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/device/render/Material.h"

namespace LearningCourse {

using Common::ChapterDTO;
using Common::LearningCourseApiRequest;
using Common::LearningCourseEnum;

namespace {

// Keeps the id used for progress requests together with the addresses of the same course, so that
// the two cannot be mixed.
struct CourseAddresses {
  int courseId;
  const char* stepCard;
  const char* courseAsset;
};

constexpr CourseAddresses BLOCK_COURSE{1, "LearningCourse/Common/LearningStepCard", "LearningCourse/LearningCourseArduino"};
constexpr CourseAddresses C_COURSE{3, "LearningCourse/Common/CLanguageStepCard", "LearningCourse/LearningCourseCLanguage"};

}  // namespace

void Model_LearningCourse::Fields(engine::FieldVisitor& v) {
  v.Field("certificationCardPrefab", certificationCardPrefab);
  v.Field("exploringContents", exploringContents);
  v.Field("contentsCardSprites", contentsCardSprites);
}

// Any selection other than BLOCK_CODING gets the C course. Both courses share one thumbnail atlas.
// This only records addresses; nothing is loaded here.
void Model_LearningCourse::SetCourseDataUrlByContents(LearningCourseEnum selectedId) {
  const CourseAddresses& course = selectedId == LearningCourseEnum::BLOCK_CODING ? BLOCK_COURSE : C_COURSE;
  COURSE_ID = course.courseId;
  learningStepCard = course.stepCard;
  learningStepCardThubnail = THUMBNAIL_ATLAS;
  learningCourseStepData = course.courseAsset;
}

engine::Task<> Model_LearningCourse::GetLearningCourse() {
  isLoadingData = true;
  engine::Ref<Model_LearningCourse> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<Common::LearningCourse>(learningCourseStepData, true);
  std::shared_ptr<Common::LearningCourse> course = co_await load;
  // Tested before any member is touched, because the model may have gone during the wait and this
  // would then dangle.
  if (!self) co_return;
  learningCourse = std::move(course);
  // Cleared only after the course is stored, so code that sees this load finish finds its result
  // in place.
  isLoadingData = false;
}

engine::Task<> Model_LearningCourse::LoadStepCardPrefab() {
  engine::Ref<Model_LearningCourse> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(learningStepCard, true);
  std::shared_ptr<engine::Template> card = co_await load;
  if (self) stepCardPrefab = std::move(card);
}

engine::Task<> Model_LearningCourse::LoadStepCardThumbnail() {
  engine::Ref<Model_LearningCourse> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(learningStepCardThubnail, true);
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (self) stepCardThumbnail = std::move(atlas);
}

engine::Task<> Model_LearningCourse::LoadGrayMaterial() {
  engine::Ref<Model_LearningCourse> self(this);
  // A failure is caught here and not passed on, so the caller continues and mat_gray keeps its
  // earlier value.
  try {
    std::shared_ptr<engine::Material> material = co_await engine::Assets::LoadAssetAsync<engine::Material>(GRAY_MATERIAL).Task();
    if (self) mat_gray = std::move(material);
  } catch (const std::exception& e) {
    ToastLoadFailed(std::string("the grayscale material: ") + e.what());
  }
}

// Gives null until LoadStepCardThumbnail has stored the atlas, so callers need to allow for a
// missing picture.
std::shared_ptr<engine::Sprite> Model_LearningCourse::GetThumbnail(const std::string& key) const {
  return stepCardThumbnail ? stepCardThumbnail->GetSprite(key) : nullptr;
}

// Seeds a guest's local chapters when needed, then reads them into chapterApiDataList; the read
// has to wait for the seeding to finish.
engine::Task<> Model_LearningCourse::LoadChapterProgress() {
  engine::Ref<Model_LearningCourse> self(this);
  const int courseId = COURSE_ID;
  LearningCourseApiRequest api;
  // Nothing writes the step key that this tests, so a guest's chapters are fetched again every time.
  // A failed seeding fails the load itself.
  if (KIVO::UserManager::Instance()->CurrentUser().IsAnonymous() && !api.IsLocalStepDataInitialized(courseId))
    co_await api.CreateNewLocalChapterData(courseId);
  if (!self) co_return;  // the course map went while the cache was seeded
  co_await self->LoadChaptersInto(&Model_LearningCourse::chapterApiDataList);
}

// Fetches the chapters into a second list and leaves chapterApiDataList as it was, so the earlier
// and later progress can be compared.
engine::Task<> Model_LearningCourse::LoadStepsProgressAnimation() {
  co_await LoadChaptersInto(&Model_LearningCourse::afterChapterApiDataList);
}

// The pointer to member chooses which list receives the result, so both callers share one fetch
// and one error path. On failure the chosen list keeps its old contents.
engine::Task<> Model_LearningCourse::LoadChaptersInto(std::vector<ChapterDTO> Model_LearningCourse::*list) {
  engine::Ref<Model_LearningCourse> self(this);
  LearningCourseApiRequest api;
  std::optional<std::vector<ChapterDTO>> chapters;
  try {
    chapters = co_await api.GetChaptersData(COURSE_ID);
  } catch (const std::exception& e) {
    ToastLoadFailed(std::string("the chapters: ") + e.what());
    co_return;
  }
  // A read that gives none (a guest cache that is absent or unreadable) counts as a failed read.
  if (!chapters) {
    ToastLoadFailed("the chapters: no records");
    co_return;
  }
  if (self) self.Get()->*list = std::move(*chapters);
}

// The text is taken by value because a coroutine can outlive its caller's arguments. Line feeds
// are deleted, not replaced by spaces: "good\ncourse" is sent as "goodcourse". Any status other
// than SURVEY_CREATED shows the failure toast.
engine::Task<> Model_LearningCourse::SubmitFeedback(int id, std::string response, bool isLike) {
  response.erase(std::remove(response.begin(), response.end(), '\n'), response.end());
  KIVO::KivoApiRequest request;
  request.SetToken(KIVO::UserManager::Instance()->UserToken)
      .AddField("surveyId", id)
      .AddField("response", response)
      .AddField("like", isLike);
  co_await request.PostAsync(SURVEY_PATH);
  if (request.StatusCode == SURVEY_CREATED)
    KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("text_submitted_answer"), KIVO::TOAST_CODE::SUCCESS);
  else
    KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("text_failed_submitted_answer"), KIVO::TOAST_CODE::ERROR);
}

// The detail goes to the log only; the user sees one general localised message whatever failed.
void Model_LearningCourse::ToastLoadFailed(const std::string& what) {
  engine::Log::Error("Course load failed: " + what);
  KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR);
}

}  // namespace LearningCourse
