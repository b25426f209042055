/*
 * Moves the "sequence" tutorial on or back as the player presses and releases a highlighted block
 * or box. Both components look the tutorial up when enabled, advance it at a press and start a
 * coroutine at the release. A frame later the coroutine judges the result, but acts only at the
 * component's own step of that chapter.
 */
#include "games/tintabel/editor/HighlightBlockInTintabel.h"

#include <vector>

#include "games/tintabel/editor/BlockDragAndDrop.h"
#include "platform/core/objects/GameObject.h"

namespace KIVO {
namespace {

constexpr const char* SEQUENCE = "sequence";

// Gives an empty reference when there is no tutorial, hence the null checks in the handlers. The
// lookup is not repeated later, so the tutorial must exist before the hook is enabled.
engine::Ref<Controller_TintabelTutorial> FindTutorial() {
  std::vector<Controller_TintabelTutorial*> all = engine::GameObject::FindObjectsOfType<Controller_TintabelTutorial>(true);
  return all.empty() ? engine::Ref<Controller_TintabelTutorial>() : engine::Ref<Controller_TintabelTutorial>(all.front());
}

}  // namespace

void HighlightBlockInTintabelPallete::OnEnable() { controller_TintabelTutorial = FindTutorial(); }

void HighlightBlockInTintabelPallete::OnPointerDown(engine::PointerEventData&) {
  if (Controller_TintabelTutorial* tutorial = controller_TintabelTutorial.Get()) tutorial->SetNextOrder();
}

void HighlightBlockInTintabelPallete::OnPointerUp(engine::PointerEventData&) { StartCoroutine(AfterRelease()); }

engine::Routine HighlightBlockInTintabelPallete::AfterRelease() {
  co_yield engine::Routine::NextFrame{};
  auto* block = GetComponent<CreatedBlockInTintabel>();
  // Stored ahead of the early return, so the flag is refreshed at other steps too. A missing
  // CreatedBlockInTintabel counts as not deleted.
  willDestroy = block && block->IsOnDeleteBlockZone;
  Controller_TintabelTutorial* tutorial = controller_TintabelTutorial.Get();
  if (!tutorial || tutorial->currentOrder != DELETE_ORDER || tutorial->currentChapter != SEQUENCE) co_return;
  if (willDestroy) tutorial->SetNextOrder();
  else tutorial->SetPreviousOrder();
}

void HighlightBlockInTintabelToolbox::OnEnable() { controller_TintabelTutorial = FindTutorial(); }

void HighlightBlockInTintabelToolbox::OnPointerDown(engine::PointerEventData&) {
  if (Controller_TintabelTutorial* tutorial = controller_TintabelTutorial.Get()) tutorial->SetNextOrder();
}

void HighlightBlockInTintabelToolbox::OnPointerUp(engine::PointerEventData&) { StartCoroutine(AfterRelease()); }

engine::Routine HighlightBlockInTintabelToolbox::AfterRelease() {
  co_yield engine::Routine::NextFrame{};
  Controller_TintabelTutorial* tutorial = controller_TintabelTutorial.Get();
  if (!tutorial || tutorial->currentOrder != PLACE_ORDER || tutorial->currentChapter != SEQUENCE) co_return;
  if (tutorial->GetBlockCountInPallete() >= 1) tutorial->SetNextOrder();
  else tutorial->SetPreviousOrder();
}

}  // namespace KIVO
