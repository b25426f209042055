// The contract between the unit player and a page sub-page, in one place. The player opens a bound
// sub-page once with [record, completion callback] and deactivates it; each time the page becomes
// current it is activated and refreshed; each time it stops being current it is closed and
// deactivated. A page controller reads its own record kind with RecordArgOf.
#pragma once

#include <memory>

#include "app/framework/Frame.h"
#include "curriculum/player/data/CurriculumTemplateData.h"
#include "platform/core/objects/Component.h"
#include "platform/core/values/Args.h"
#include "platform/core/values/Box.h"

namespace Curriculum {

using RecordPtr = std::shared_ptr<const CurriculumTemplateData>;

// The page's open arguments: the record as a shared const record, the callback as a Box::BoolAction.
engine::Args PageArgs(RecordPtr record, engine::Box::BoolAction onComplete);

// Opens a bound sub-page once, then leaves it inactive until it is shown.
void OpenPage(KIVO::Frame* page, RecordPtr record, engine::Box::BoolAction onComplete);
// The page becomes current: activated, then refreshed.
void ShowPage(KIVO::Frame* page);
// The page stops being current: closed, then deactivated.
void LeavePage(KIVO::Frame* page);

// Logged when an open argument is of another kind than its reader takes, as the screens' readers log.
void LogWrongArgument(const engine::Component& reader, int index);

// The record at index as the reader's own kind T: a record of another kind, or another value, reads as
// none and is logged; null and absent entries read as none quietly.
template <class T>
std::shared_ptr<const T> RecordArgOf(const engine::Component& reader, const engine::Args& objects, int index) {
  if (objects.IsNull(index)) return nullptr;
  const RecordPtr* record = objects.Find<RecordPtr>(index);
  std::shared_ptr<const T> kind = record ? std::dynamic_pointer_cast<const T>(*record) : nullptr;
  if (!kind) LogWrongArgument(reader, index);
  return kind;
}
// The completion callback at index; an empty one when absent or of another kind (logged).
engine::Box::BoolAction CallbackArgOf(const engine::Component& reader, const engine::Args& objects, int index);

}  // namespace Curriculum
