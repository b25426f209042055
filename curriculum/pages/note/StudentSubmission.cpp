/*
 * Converts the note and feedback records to and from JSON objects keyed by the document's field
 * names. Writing puts in all the fields, even empty ones, while reading goes through Read, which
 * tolerates gaps. Each key is spelled once in to_json and once in from_json, so a renamed or added
 * field has to change in both, or its value is lost on the way back.
 */
#include "curriculum/pages/note/StudentSubmission.h"

namespace Curriculum {
namespace {

// An absent or null key leaves the field as it was, so the defaults hold only when the caller
// passes a fresh struct; reading into a used one keeps its old values. A value of the wrong kind
// throws from get_to.
template <class T>
void Read(const nlohmann::json& j, const char* name, T& field) {
  if (auto it = j.find(name); it != j.end() && !it->is_null()) it->get_to(field);
}

}  // namespace

StudentSubmission StudentSubmission::New() {
  StudentSubmission note;
  // One clock reading serves both times, so a fresh note compares equal on them.
  note.updateDate = note.createDate = engine::cloud::Timestamp::Now();
  return note;
}

void to_json(nlohmann::json& j, const StudentSubmission& note) {
  j = nlohmann::json{{"id", note.id},
                     {"companyId", note.companyId},
                     {"departmentId", note.departmentId},
                     {"uid", note.uid},
                     {"curriculumId", note.curriculumId},
                     {"curriculumUnitId", note.curriculumUnitId},
                     {"text", note.text},
                     {"imagePath", note.imagePath},
                     {"updateDate", note.updateDate},
                     {"createDate", note.createDate},
                     {"videoRotation", note.videoRotation}};
}

void from_json(const nlohmann::json& j, StudentSubmission& note) {
  Read(j, "id", note.id);
  Read(j, "companyId", note.companyId);
  Read(j, "departmentId", note.departmentId);
  Read(j, "uid", note.uid);
  Read(j, "curriculumId", note.curriculumId);
  Read(j, "curriculumUnitId", note.curriculumUnitId);
  Read(j, "text", note.text);
  Read(j, "imagePath", note.imagePath);
  Read(j, "updateDate", note.updateDate);
  Read(j, "createDate", note.createDate);
  Read(j, "videoRotation", note.videoRotation);
}

void to_json(nlohmann::json& j, const UnitFeedback& feedback) {
  j = nlohmann::json{{"id", feedback.id},
                     {"curriculumId", feedback.curriculumId},
                     {"curriculumUnitId", feedback.curriculumUnitId},
                     {"uid", feedback.uid},
                     {"score", feedback.score},
                     {"comment", feedback.comment},
                     {"createDate", feedback.createDate}};
}

void from_json(const nlohmann::json& j, UnitFeedback& feedback) {
  Read(j, "id", feedback.id);
  Read(j, "curriculumId", feedback.curriculumId);
  Read(j, "curriculumUnitId", feedback.curriculumUnitId);
  Read(j, "uid", feedback.uid);
  Read(j, "score", feedback.score);
  Read(j, "comment", feedback.comment);
  Read(j, "createDate", feedback.createDate);
}

}  // namespace Curriculum
