// The model of a C chapter page (both layouts alike): the lessons read at opening, which decide the
// card set, the lessons read at the last refresh, which only set the marks, and the page's lesson
// card factory, assigned on the template.
#pragma once

#include <vector>

#include "app/framework/Model.h"
#include "course/clang/ChapterCards.h"
#include "course/data/LearningCourseRecords.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace LearningCourse {

class Model_ChapterDetail : public KIVO::Model, public engine::Serializable {
 public:
  static constexpr int COURSE_ID = 3;  // the server's C-language course

  std::vector<Common::LessonDTO> lessonDto;
  std::vector<Common::LessonDTO> afterLessonDto;
  engine::Ref<CLanguage::LessonCardFactory> lessonCardFactory;

  const std::vector<Common::LessonDTO>& LessonDto() const { return lessonDto; }
  const std::vector<Common::LessonDTO>& AfterLessonDto() const { return afterLessonDto; }

  void Initialize() override {}
  // The chapter's lessons in server order (GET "/user/courses/3/chapters/{chapterId}/lessons" with the
  // user's token); a failed request or a reply without "data" or "lessons" throws.
  engine::Task<std::vector<Common::LessonDTO>> LoadLessonsData(int chapterId);
  // The lesson card template, through the factory; throws without a factory.
  engine::Task<> LoadCardPrefabs();

  void Fields(engine::FieldVisitor& v) override;
};

class Model_ChapterDetailPt : public Model_ChapterDetail {};

}  // namespace LearningCourse
