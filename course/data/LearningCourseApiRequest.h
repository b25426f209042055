// The one client of the learning-course API: course progress, step contents, chapters, practices and
// marking a content complete, turned into the records of LearningCourseRecords.h. Every request goes
// through KivoApiRequest with the user's bearer token. A guest's reads never reach the server: they
// read the guest cache in stored preferences, which the two seeding calls fill from the server.
// Callers make a new client for every use. Main thread only.
//
// A reply that lacks a member read here, holds one of another JSON kind (a boolean excepted: any
// other value reads as false) or a number beyond 32 bits, or places a certificate outside the list,
// fails the call with LearningCourseApiError: nothing partial is returned and nothing is stored. The
// failure object of KivoApiRequest has no "data", so server errors and time-outs fail the same way.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "course/data/LearningCourseRecords.h"
#include "platform/core/tasks/Task.h"

namespace LearningCourse::Common {

class LearningCourseApiError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LearningCourseApiRequest {
 public:
  const int CERTIFICATION_BASIC_ID = 101;
  const int CERTIFICATION_MASTER_ID = 102;
  const int CERTIFICATION_CLANG_MASTER_ID = 103;

  static constexpr int BLOCK_CODING_COURSE_ID = 1;
  static constexpr int KIT_COURSE_ID = 2;
  static constexpr int CLANGUAGE_COURSE_ID = 3;

  static constexpr const char* LOCAL_CHAPTER_KEY = "localChapterData_";
  static constexpr const char* LOCAL_PRACTICE_KEY = "localPracticeData_";
  static constexpr const char* LOCAL_STEP_KEY = "localLearningStepData_";
  static constexpr const char* LOCAL_CONTENT_KEY = "localLearningContentData_";

  // None for a course other than 1, 2, 3 (no request). Guest: the stored list, none when absent.
  engine::Task<std::optional<std::vector<LearningStepApiData>>> GetLearningSteps(int courseId);
  // Guest: the stored record, none when absent.
  engine::Task<std::optional<LearningStepContentApiData>> GetLearningStepContents(int stepId);
  // Chapters with their links and progress, certificates inserted at their "chapterOrder".
  // Guest: the stored list, none when absent.
  engine::Task<std::optional<std::vector<ChapterDTO>>> GetChaptersData(int courseId);
  // The practices behind a chapter's PRACTICE link. Guest: the stored list, none when absent.
  engine::Task<std::optional<std::vector<PracticeData>>> GetPracticeContents(std::string href);
  // Marks "video" or "circuit" of a step complete: signed in, a form POST; a guest, in the cache
  // (only where both of the step's keys exist).
  engine::Task<> ChangeLearningStepContentToComplete(int courseId, int stepId, std::string contentName);
  // The C lessons of a chapter, in server order, from GET "/user/courses/3/chapters/{chapterId}/lessons"
  // with the user's token (a guest sends its guest token the same way). A failed request or a reply
  // without "data" or "lessons" throws.
  static engine::Task<std::vector<LessonDTO>> GetChapterLessons(int chapterId);
  // Fetch from the server and store under the guest key, replacing what was there.
  engine::Task<> CreateNewLocalChapterData(int courseId);
  engine::Task<> CreateNewLocalPracticeData(std::string href);

  bool IsLocalStepDataInitialized(int courseId) const;
  bool IsLocalContentDataInitialized(int stepId) const;
  bool IsLocalChapterDataInitialized(int courseId) const;
  bool IsLocalPracticeDataInitialized(const std::string& href) const;

  // Whether an href may become a request path: one leading "/" (never "//", which names another
  // host), and no "\", whitespace or control character. The bearer token goes with the request, so
  // a link that could leave the API server is refused.
  static bool IsSafeHref(const std::string& href);

 private:
  static bool IsGuest();
  std::optional<std::vector<LearningStepApiData>> GetLocalApiStepData(int courseId) const;
  std::optional<LearningStepContentApiData> GetLocalApiContentData(int stepId) const;
  std::optional<std::vector<ChapterDTO>> GetLocalApiChapterData(int courseId) const;
  std::optional<std::vector<PracticeData>> GetLocalApiPracticeData(const std::string& href) const;
  engine::Task<std::vector<ChapterDTO>> FetchChapters(int courseId);
  engine::Task<std::vector<PracticeData>> FetchPractices(std::string href);
  void MarkLocalContentComplete(int courseId, int stepId, const std::string& contentName);
};

}  // namespace LearningCourse::Common
