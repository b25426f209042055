#include "curriculum/player/unit/NoteLink.h"

#include "app/framework/Controller.h"
#include "platform/core/objects/GameObject.h"
#if __has_include("curriculum/pages/note/LearningNoteTemplate.h")
#include "curriculum/pages/note/LearningNoteTemplate.h"
#define KIVO_HAS_NOTE_PAGE 1
#endif

namespace Curriculum {

#if !__has_include("curriculum/pages/note/StudentSubmission.h")
void from_json(const nlohmann::json& j, StudentSubmission& note) {
  note.uid = j.value("uid", "");
  note.curriculumId = j.value("curriculumId", "");
  note.curriculumUnitId = j.value("curriculumUnitId", "");
  note.text = j.value("text", "");
  note.imagePath = j.value("imagePath", "");
}
#endif

bool NoteCompletedOf(const KIVO::Frame* notePage) {
  if (!notePage) return false;
  engine::GameObject* object = notePage->gameObject();
#ifdef KIVO_HAS_NOTE_PAGE
  if (auto* note = object->GetComponent<Controller_LearningNoteTemplate>()) return note->CheckRavurNoteIsCompleted();
#endif
  for (KIVO::Controller* controller : object->GetComponents<KIVO::Controller>())
    if (auto* check = dynamic_cast<const NoteCompletion*>(controller)) return check->CheckRavurNoteIsCompleted();
  return false;
}

}  // namespace Curriculum
