/*
 * Carries out the open, show and leave steps of a page and reads its boxed open arguments back.
 * Both arguments are boxed under the exact types the readers look up, RecordPtr and
 * Box::BoolAction. The three page steps do nothing for a null page.
 */
#include "curriculum/player/data/PageContract.h"

#include <string>
#include <utility>

#include "platform/core/log/Log.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"

namespace Curriculum {

engine::Args PageArgs(RecordPtr record, engine::Box::BoolAction onComplete) {
  return engine::Args{engine::Box(std::move(record)), engine::Box(std::move(onComplete))};
}

void OpenPage(KIVO::Frame* page, RecordPtr record, engine::Box::BoolAction onComplete) {
  if (!page) return;
  // OnOpen is optional, but the page is deactivated either way.
  if (page->OnOpen) page->OnOpen(PageArgs(std::move(record), std::move(onComplete)));
  page->gameObject()->SetActive(false);
}

void ShowPage(KIVO::Frame* page) {
  if (!page) return;
  page->gameObject()->SetActive(true);
  if (page->OnRefresh) page->OnRefresh();
}

void LeavePage(KIVO::Frame* page) {
  if (!page) return;
  if (page->OnClose) page->OnClose();
  page->gameObject()->SetActive(false);
}

void LogWrongArgument(const engine::Component& reader, int index) {
  engine::Log::Error("Argument " + std::to_string(index) + " of " + engine::ComponentRegistry::NameOf(reader) +
                     " is of another kind than expected; it is read as absent");
}

engine::Box::BoolAction CallbackArgOf(const engine::Component& reader, const engine::Args& objects, int index) {
  if (objects.IsNull(index)) return {};
  // Null and absent entries have already returned, so a failed lookup here means a value of
  // another type, and that is logged.
  if (const engine::Box::BoolAction* callback = objects.Find<engine::Box::BoolAction>(index)) return *callback;
  LogWrongArgument(reader, index);
  return {};
}

}  // namespace Curriculum
