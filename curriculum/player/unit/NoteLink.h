// The unit player's view of a unit's learning note: the record a "learningNote" document reads as, and
// the note page's own answer to whether its note is handed in. Both belong to the note page; a page
// controller that implements NoteCompletion answers for any other note page (a test stand-in, for one).
#pragma once

#include "curriculum/pages/note/StudentSubmission.h"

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
