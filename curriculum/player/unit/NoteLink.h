// The unit player's view of a unit's learning note: the record a "learningNote" document reads as, and
// the note page's own answer to whether its note is handed in. Both belong to the note page; where its
// library part is built they are taken from it, and a page controller that implements NoteCompletion
// answers for any other note page (a stand-in, for one).
#pragma once

#if __has_include("curriculum/pages/note/StudentSubmission.h")
#include "curriculum/pages/note/StudentSubmission.h"
#else
#include <string>

#include <nlohmann/json.hpp>

namespace Curriculum {
// The fields of a "learningNote" document the leave check reads.
struct StudentSubmission {
  std::string uid, curriculumId, curriculumUnitId, text, imagePath;
};
void from_json(const nlohmann::json& j, StudentSubmission& note);
}  // namespace Curriculum
#endif

#include "app/framework/Frame.h"

namespace Curriculum {

class NoteCompletion {
 public:
  virtual ~NoteCompletion() = default;
  virtual bool CheckRavurNoteIsCompleted() const = 0;
};

// The note page's own check; false for no page or a page that cannot answer.
bool NoteCompletedOf(const KIVO::Frame* notePage);

}  // namespace Curriculum
