// The learning note's stored records: StudentSubmission is one "learningNote" document (one per
// learner and unit, under a generated id that it also carries in `id`); UnitFeedback is a learner's
// rating of a unit, which no screen stores yet. Field names are the document's field names.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/cloud/Value.h"

namespace Curriculum {

struct StudentSubmission {
  std::string id;
  std::string companyId;     // schoolId of the learner's class room, "" without one
  std::string departmentId;  // classRoomId of the class room, "" without one
  std::string uid;
  std::string curriculumId;
  std::string curriculumUnitId;
  std::string text;
  std::string imagePath;  // "/learningNote/{curriculumId}/{curriculumUnitId}/{uid}.{ext}"
  engine::cloud::Timestamp updateDate;
  engine::cloud::Timestamp createDate;
  float videoRotation = 0;  // degrees, as the chosen video reports it

  // Every text "", both times now, no rotation.
  static StudentSubmission New();
};

struct UnitFeedback {
  std::string id;
  std::string curriculumId;
  std::string curriculumUnitId;
  std::string uid;
  int32_t score = 0;
  std::string comment;
  engine::cloud::Timestamp createDate = engine::cloud::Timestamp::Now();
};

// Absent fields read as their defaults; a field of another kind throws (the document is not a note).
void to_json(nlohmann::json& j, const StudentSubmission& note);
void from_json(const nlohmann::json& j, StudentSubmission& note);
void to_json(nlohmann::json& j, const UnitFeedback& feedback);
void from_json(const nlohmann::json& j, UnitFeedback& feedback);

}  // namespace Curriculum
