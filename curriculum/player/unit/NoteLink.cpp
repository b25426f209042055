/*
 * Tells whether a note page's note is handed in: the learning note controller answers first, then
 * the first controller implementing NoteCompletion, and a page with neither counts as not handed
 * in.
 */
#include "curriculum/player/unit/NoteLink.h"

#include "app/framework/Controller.h"
#include "curriculum/pages/note/LearningNoteTemplate.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {

bool NoteCompletedOf(const KIVO::Frame* notePage) {
  if (!notePage) return false;
  engine::GameObject* object = notePage->gameObject();
  if (auto* note = object->GetComponent<Controller_LearningNoteTemplate>()) return note->CheckRavurNoteIsCompleted();
  for (KIVO::Controller* controller : object->GetComponents<KIVO::Controller>())
    if (auto* check = dynamic_cast<const NoteCompletion*>(controller)) return check->CheckRavurNoteIsCompleted();
  return false;
}

}  // namespace Curriculum
