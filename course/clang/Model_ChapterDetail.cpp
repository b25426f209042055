/*
 * Reads a chapter's lessons from the server and loads the card template through the factory,
 * holding no state of its own between the two calls.
 */
#include "course/clang/Model_ChapterDetail.h"

#include <stdexcept>

#include "course/data/LearningCourseApiRequest.h"

namespace LearningCourse {

void Model_ChapterDetail::Fields(engine::FieldVisitor& v) { v.Field("lessonCardFactory", lessonCardFactory); }

engine::Task<std::vector<Common::LessonDTO>> Model_ChapterDetail::LoadLessonsData(int chapterId) {
  // The list is returned, not stored: the controller puts it in lessonDto when opening and in
  // afterLessonDto on refresh.
  engine::Task<std::vector<Common::LessonDTO>> lessons = Common::LearningCourseApiRequest::GetChapterLessons(chapterId);
  co_return co_await lessons;
}

engine::Task<> Model_ChapterDetail::LoadCardPrefabs() {
  CLanguage::LessonCardFactory* factory = lessonCardFactory.Get();
  if (!factory) throw std::runtime_error("The chapter page has no lesson card factory.");
  engine::Task<> loading = factory->LoadCardPrefab();
  co_await loading;
}

}  // namespace LearningCourse
