/*
 * Loads what the step page needs and keeps it in members that the controller reads afterwards.
 * Each load is a coroutine that stores its result only after checking that the model still exists,
 * since it may be gone after an await. A failed practice load is handled here, with a log entry
 * and a toast, while the asset loads catch nothing.
 */
#include "course/steps/Model_LearningStepContents.h"

#include <exception>
#include <optional>

#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "course/data/LearningCourseApiRequest.h"
#include "platform/core/log/Log.h"

namespace LearningCourse {

using Common::ContentType;
using Common::LearningCourseApiRequest;
using Common::PracticeData;

// The chapter is taken by value, so the coroutine owns the links it searches and does not depend
// on the caller's copy while suspended.
engine::Task<> Model_LearningStepContents::LoadPracticeDatas(Common::ChapterDTO chapterData) {
  engine::Ref<Model_LearningStepContents> self(this);
  LearningCourseApiRequest api;
  const Common::ApiLinker* link = nullptr;
  for (const Common::ApiLinker& candidate : chapterData.links)
    if (candidate.contentType == ContentType::PRACTICE) {
      link = &candidate;
      break;
    }
  // A chapter without a PRACTICE link is not treated as a failure: the list stays as it was, with
  // no log entry or toast.
  if (!link) co_return;
  const std::string href = link->urlPath;
  std::string failure;
  try {
    // An anonymous user reads from local practice data, which has to exist before the read below;
    // it is created only when this href has none yet.
    if (KIVO::UserManager::Instance()->CurrentUser().IsAnonymous() && !api.IsLocalPracticeDataInitialized(href))
      co_await api.CreateNewLocalPracticeData(href);
    std::optional<std::vector<PracticeData>> practices = co_await api.GetPracticeContents(href);
    // A read that gives none (an absent or unreadable guest copy) is a failed read.
    if (!practices) failure = "no records";
    else if (self) self->practiceDataList = std::move(*practices);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) co_return;
  // On this path practiceDataList has not been replaced and still holds its former records.
  engine::Log::Error("Step contents: the practices of " + href + " did not load: " + failure);
  KIVO::UtilMethod::ShowToast(KIVO::UtilMethod::GetLocalizedText("message_load_failed"), KIVO::TOAST_CODE::ERROR);
}

engine::Task<> Model_LearningStepContents::LoadStepCardThumbnail() {
  engine::Ref<Model_LearningStepContents> self(this);
  auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::SpriteAtlas>(ICON_ATLAS_ADDRESS, true);
  std::shared_ptr<engine::SpriteAtlas> atlas = co_await load;
  if (self) practiceCardThumbnail = std::move(atlas);
}

engine::Task<> Model_LearningStepContents::LoadPracticeCardPrefab() {
  engine::Ref<Model_LearningStepContents> self(this);
  auto group = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(GROUP_CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> groupCard = co_await group;
  // With the model gone there is nowhere to keep a second template, so its load is not begun.
  if (!self) co_return;
  practiceCardGroupPrefab = std::move(groupCard);
  auto practice = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>(PRACTICE_CARD_ADDRESS, true);
  std::shared_ptr<engine::Template> practiceCard = co_await practice;
  if (self) practiceCardPrefab = std::move(practiceCard);
}

std::shared_ptr<engine::Sprite> Model_LearningStepContents::GetThumbnail(const std::string& key) const {
  // Gives null until LoadStepCardThumbnail has stored an atlas.
  return practiceCardThumbnail ? practiceCardThumbnail->GetSprite(key) : nullptr;
}

// Nothing is caught here, so an exception from the request reaches whoever awaits the task.
engine::Task<> Model_LearningStepContents::ChangeContentStateToComplete(int courseId, int stepId, std::string contentName) {
  LearningCourseApiRequest api;
  co_await api.ChangeLearningStepContentToComplete(courseId, stepId, std::move(contentName));
}

}  // namespace LearningCourse
