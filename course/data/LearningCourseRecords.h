// The records built from the learning-course API's replies: chapters with their links and progress,
// practices with their missions, per-step and per-content progress, and the C-lesson records. The API
// client makes new ones for every call and hands them over; for a guest the same records live as
// compact JSON in stored preferences (members named as the fields, enumerations as numbers, no value
// as null), written and read by the functions at the end of this header.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "course/data/LearningCourseEnums.h"

namespace LearningCourse::Common {

// A link of a chapter: an API path relative to the REST base URL.
struct ApiLinker {
  ContentType contentType = ContentType::VIDEO;
  std::string urlPath;

  ApiLinker() = default;
  ApiLinker(ContentType contentType, std::string urlPath) : contentType(contentType), urlPath(std::move(urlPath)) {}
  bool operator==(const ApiLinker&) const = default;
};

// One chapter of a course, or one certificate entry (then links is empty). progress holds the
// completion flags of the chapter's contents in server order.
struct ChapterDTO {
  int id = 0;
  std::vector<bool> progress;
  std::vector<ApiLinker> links;

  bool operator==(const ChapterDTO&) const = default;
};

// A C lesson of a chapter's lesson list.
struct LessonDTO {
  int id = 0;
  bool isTheory = false;
  bool isComplete = false;
  ApiLinker linker;

  bool operator==(const LessonDTO&) const = default;
};

// The base of practice-card data.
struct PracticeDTO {
  int id = 0;
  ContentType contentType = ContentType::PRACTICE;
  std::string title;
  int difficulty = 0;

  virtual ~PracticeDTO() = default;
  bool operator==(const PracticeDTO&) const = default;

 protected:
  PracticeDTO() = default;
  PracticeDTO(int id, ContentType contentType, std::string title, int difficulty)
      : id(id), contentType(contentType), title(std::move(title)), difficulty(difficulty) {}
  PracticeDTO(const PracticeDTO&) = default;
  PracticeDTO& operator=(const PracticeDTO&) = default;
};

// One coding mission of a practice.
struct MissionData {
  int id = 0;
  bool complete = false;
  std::string urlPath;

  MissionData() = default;
  MissionData(int id, bool complete, std::string urlPath) : id(id), complete(complete), urlPath(std::move(urlPath)) {}
  bool operator==(const MissionData&) const = default;
};

// One practice; circuitId has no value when the practice has no circuit task.
struct PracticeData : PracticeDTO {
  std::optional<int> circuitId;
  std::vector<MissionData> missions;

  PracticeData(int id, std::string title, int difficulty, std::optional<int> circuitId, std::vector<MissionData> missions)
      : PracticeDTO(id, ContentType::PRACTICE, std::move(title), difficulty),
        circuitId(circuitId),
        missions(std::move(missions)) {}
  PracticeData(const PracticeData&) = default;
  PracticeData& operator=(const PracticeData&) = default;
  bool operator==(const PracticeData&) const = default;
};

struct ChapterVideo : PracticeDTO {
  ChapterVideo(int id, std::string title, int difficulty)
      : PracticeDTO(id, ContentType::VIDEO, std::move(title), difficulty) {}
  ChapterVideo(const ChapterVideo&) = default;
  ChapterVideo& operator=(const ChapterVideo&) = default;
  bool operator==(const ChapterVideo&) const = default;
};

// Per-step progress of a course; an element without a value is a content the server sent as null.
struct LearningStepApiData {
  int id = 0;
  int order = 0;
  std::vector<std::optional<bool>> isCompleteContents;
  std::vector<std::optional<bool>> isCompleteExampleContents;

  bool operator==(const LearningStepApiData&) const = default;
};

// One coding lecture of a step.
struct CodingMission {
  int id = 0;
  bool isComplete = false;

  bool operator==(const CodingMission&) const = default;
};

// Progress of one step's contents.
struct LearningStepContentApiData {
  std::optional<bool> video;
  std::optional<bool> circuit;
  std::vector<std::optional<CodingMission>> codingMissions;

  bool operator==(const LearningStepContentApiData&) const = default;
};

// C-lesson progress; no flow of the course builds one yet.
class CLaunguageApiData {
 public:
  int id = 0;
  bool isComplete = false;

  CLaunguageApiData(int id, bool isComplete, std::vector<int> relationExampleProjects)
      : id(id), isComplete(isComplete), relationExampleProjects(std::move(relationExampleProjects)) {}
  const std::vector<int>& RelationExampleProjects() const { return relationExampleProjects; }

 private:
  std::vector<int> relationExampleProjects;
};

// ---- the guest cache's JSON form ----
// To*: the compact JSON text of a list or record. From*: the records of a text, or none when it is no
// JSON or not of the record's shape (a member missing or of another kind).
using CacheJson = nlohmann::ordered_json;

std::string ToCacheText(const std::vector<ChapterDTO>& chapters);
std::string ToCacheText(const std::vector<PracticeData>& practices);
std::string ToCacheText(const std::vector<LearningStepApiData>& steps);
std::string ToCacheText(const LearningStepContentApiData& content);

std::optional<std::vector<ChapterDTO>> ChaptersFromCacheText(const std::string& text);
std::optional<std::vector<PracticeData>> PracticesFromCacheText(const std::string& text);
std::optional<std::vector<LearningStepApiData>> StepsFromCacheText(const std::string& text);
std::optional<LearningStepContentApiData> ContentFromCacheText(const std::string& text);

}  // namespace LearningCourse::Common
