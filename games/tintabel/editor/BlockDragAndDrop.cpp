/*
 * Carries a block drag from press to release. BeginDragCopy makes the copy, DragMove moves it and
 * the indicator, and Drop settles what remains. For a toolbox box the indicator is a new block,
 * made when the pointer enters the container; for a placed block it is the block itself. The drop
 * zones only set flags or call the box, and the drag code reads those flags while moving and on
 * release. Pointer-up and end-drag both clean up, and each clears the references it has dealt
 * with, so the later one finds nothing left to handle twice.
 */
#include "games/tintabel/editor/BlockDragAndDrop.h"

#include <cmath>
#include <string>

#include "games/tintabel/NewColorBlock.h"
#include "games/tintabel/NewConditionBlock.h"
#include "games/tintabel/NewLoopBlock.h"
#include "games/tintabel/editor/BlockPalette.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {
namespace {

constexpr const char* TAG_BLOCK_CONTAINER_ZONE = "Block Container Zone";
constexpr const char* TAG_WRAP_BLOCK_AREA = "WrapBlockArea";
constexpr const char* TAG_BLOCKS = "BlocksInTintabel";

// Adds the group when the object has none, so callers can use the result without a null check.
engine::CanvasGroup* GroupOf(engine::GameObject* obj) {
  engine::CanvasGroup* group = obj->GetComponent<engine::CanvasGroup>();
  return group ? group : obj->AddComponent<engine::CanvasGroup>();
}

// For drags that start in Update, where no pointer event is at hand; z is dropped.
engine::Vector2 PointerNow() {
  engine::Vector3 mouse = engine::Input::mousePosition();
  return {mouse.x, mouse.y};
}

}  // namespace

// Raycasts must pass through an indicator, otherwise the pointer would hit it instead of the list
// or block beneath, and ChooseIndicatorList could not pick a target.
void DraggableBlockInTintabel::SetIndicatorLook(engine::GameObject* block, bool isIndicator) {
  if (!block) return;
  engine::CanvasGroup* group = GroupOf(block);
  group->alpha = isIndicator ? INDICATOR_ALPHA : 1;
  group->blocksRaycasts = !isIndicator;
}

void DraggableBlockInTintabel::Awake() {
  if (!CanvasGroup) CanvasGroup = engine::Ref<engine::CanvasGroup>(GroupOf(gameObject()));
}

// Looks among the parents first, then takes the first palette found anywhere, inactive ones
// included. If neither search succeeds, the earlier reference stays as it was.
void DraggableBlockInTintabel::OnEnable() {
  Controller_BlockPalette* palette = GetComponentInParent<Controller_BlockPalette>(true);
  if (!palette) {
    std::vector<Controller_BlockPalette*> all = engine::GameObject::FindObjectsOfType<Controller_BlockPalette>(true);
    if (!all.empty()) palette = all.front();
  }
  if (palette) controller_BlockPalette = engine::Ref<Controller_BlockPalette>(palette);
}

// Repeats the search while the reference is empty, for instance after the palette was destroyed.
// The result can still be null, so callers check it.
Controller_BlockPalette* DraggableBlockInTintabel::Palette() {
  if (!controller_BlockPalette) OnEnable();
  return controller_BlockPalette.Get();
}

void DraggableBlockInTintabel::OnBeginDrag(engine::PointerEventData& eventData) { BeginDragCopy(eventData.position); }
void DraggableBlockInTintabel::OnDrag(engine::PointerEventData& eventData) { DragMove(eventData); }
void DraggableBlockInTintabel::OnEndDrag(engine::PointerEventData&) { Drop(); }

engine::GameObject* DraggableBlockInTintabel::CreateDragCopy() {
  engine::GameObject* source = blockToDrag.Get();
  return source ? engine::Instantiate(source, source->transform()->parent()) : nullptr;
}

// The source is measured and cloned before the copy moves to the canvas. A copy left from an
// earlier drag is destroyed first, so one draggable never owns two.
void DraggableBlockInTintabel::BeginDragCopy(engine::Vector2 pointer) {
  if (engine::GameObject* earlier = DraggingBlock.Get()) engine::Object::Destroy(earlier);
  DraggingBlock.Reset();
  engine::GameObject* source = blockToDrag.Get();
  if (source)
    if (auto* rect = source->GetComponent<engine::RectTransform>()) {
      blockWidth = rect->rect().width;
      blockHeight = rect->rect().height;
    }
  // Virtual: a placed block clones itself, while a toolbox box instantiates its template. Null
  // ends the start here, with no copy to move.
  engine::GameObject* copy = CreateDragCopy();
  if (!copy) return;
  DraggingBlock = engine::Ref<engine::GameObject>(copy);
  engine::tween::Scale(copy->transform(), DRAG_SCALE, DRAG_SCALE_SECONDS);
  if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>()) {
    copy->transform()->SetParent(canvas->transform(), true);
    copy->transform()->SetAsLastSibling();
  }
  // Restores the size measured on the source after the change of parent. If nothing was measured,
  // both values are 0 and the copy keeps its own size.
  if (auto* rect = copy->GetComponent<engine::RectTransform>(); rect && blockWidth > 0 && blockHeight > 0)
    rect->sizeDelta = {blockWidth, blockHeight};
  // The copy stays under the pointer for the whole drag, so it must not catch the raycasts that
  // find the list below it.
  GroupOf(copy)->blocksRaycasts = false;
  copy->transform()->SetPosition({pointer.x + draggingOffset.x, pointer.y + draggingOffset.y, 0});
  // A toolbox box can get this far without a source, since its copy comes from the template; then
  // there is no face to carry over.
  if (!source) return;
  // The face of the source: a copy is a fresh block, whose inputs start unset.
  if (auto* color = source->GetComponent<NewColorBlock>())
    if (auto* face = copy->GetComponent<NewColorBlock>()) face->SetCachedColor(color->CachedColor());
  if (auto* loop = source->GetComponent<NewLoopBlock>())
    if (auto* face = copy->GetComponent<NewLoopBlock>()) face->SetCachedLoopNumber(loop->CachedLoopNum);
  if (auto* condition = source->GetComponent<NewConditionBlock>())
    if (auto* face = copy->GetComponent<NewConditionBlock>()) face->SetCachedOddOrEvenLabel(condition->cachedOddOrEvenLabel);
}

// The copy follows the pointer everywhere, but over the delete area the indicator stays where it
// last was. The list is chosen before the indicator is placed, and the layout comes last because
// the move changes the sizes of the lists.
void DraggableBlockInTintabel::DragMove(const engine::PointerEventData& eventData) {
  if (engine::GameObject* copy = DraggingBlock.Get())
    copy->transform()->SetPosition({eventData.position.x + draggingOffset.x, eventData.position.y + draggingOffset.y, 0});
  if (!BlockIndicator || IsOnDeleteBlockZone) return;
  ChooseIndicatorList(eventData);
  PlaceIndicator(eventData.position);
  if (Controller_BlockPalette* palette = Palette()) palette->UpdateLayout();
}

// A drop zone stands for its first child, a wrap area for itself, and a block for the list that
// holds it. When the pointer hits nothing or something with another tag, the last list is kept, so
// the indicator does not jump.
void DraggableBlockInTintabel::ChooseIndicatorList(const engine::PointerEventData& eventData) {
  engine::GameObject* hit = eventData.pointerCurrentRaycast.gameObject.Get();
  if (!hit) return;
  engine::Transform* chosen = nullptr;
  if (hit->CompareTag(TAG_BLOCK_CONTAINER_ZONE)) {
    chosen = hit->transform()->childCount() > 0 ? hit->transform()->GetChild(0) : nullptr;
  } else if (hit->CompareTag(TAG_WRAP_BLOCK_AREA)) {
    chosen = hit->transform();
  } else if (hit->CompareTag(TAG_BLOCKS)) {
    chosen = hit->transform()->parent();
  }
  // A block never goes into its own body.
  if (chosen && BlockIndicator && !chosen->IsChildOf(BlockIndicator->transform()))
    BlockIndicatorParentTransform = engine::Ref<engine::Transform>(chosen);
}

// Looks for the first block whose position lies below the pointer and puts the indicator before
// it. With the indicator at 2 and blocks at 3, 4 and 5 with y 600, 500 and 400, a pointer at y 450
// finds index 5; the indicator's own place is taken off, and it lands at 4, between the last two.
void DraggableBlockInTintabel::PlaceIndicator(engine::Vector2 pointer) {
  engine::GameObject* indicator = BlockIndicator.Get();
  engine::Transform* list = BlockIndicatorParentTransform.Get();
  if (!indicator || !list) return;
  // Must come before the sibling index and child count are read, since both have to refer to the
  // target list.
  if (indicator->transform()->parent() != list) indicator->transform()->SetParent(list, false);
  const int own = indicator->transform()->GetSiblingIndex();
  // Starts as the end of the list, which is kept when no block lies below the pointer.
  int index = list->childCount();
  // In the main list the first two children keep their places, as they do in DeleteAllBlocks; a
  // wrap area is searched from its first child.
  const int first = list->gameObject()->CompareTag(TAG_WRAP_BLOCK_AREA) ? 0 : 2;
  for (int i = first; i < list->childCount(); ++i) {
    engine::Transform* child = list->GetChild(i);
    if (child == indicator->transform()) continue;
    if (child->position().y < pointer.y) {
      index = i;
      break;
    }
  }
  // The indicator stands just before that block: its own place, above, no longer counts.
  if (own < index) --index;
  indicator->transform()->SetSiblingIndex(index);
}

// Also runs after a drag that only scrolled the list: with no copy and no indicator it just
// refreshes the count.
void DraggableBlockInTintabel::Drop() {
  if (engine::GameObject* copy = DraggingBlock.Get(); copy && IsOnBlockPalette) {
    engine::Object::Destroy(copy);
    DraggingBlock.Reset();
  }
  if (engine::GameObject* indicator = BlockIndicator.Get()) {
    if (IsOnDeleteBlockZone) engine::Object::Destroy(indicator);
    else SetIndicatorLook(indicator, false);
  }
  // Only the reference is dropped; a block that was not deleted stays in the list where the
  // indicator stood.
  BlockIndicator.Reset();
  IsOnBlockPalette = false;
  if (Controller_BlockPalette* palette = Palette()) palette->UpdateBlockUsingCount();
}

// ---- toolbox boxes ----

void BlockBox::Awake() {
  DraggableBlockInTintabel::Awake();
  if (auto* button = GetComponent<DesignSystem::CustomButton>()) button_blockBox = engine::Ref<DesignSystem::CustomButton>(button);
  if (DesignSystem::CustomButton* button = button_blockBox.Get()) {
    // The listener holds a Ref rather than this, so a click after the box is destroyed does
    // nothing.
    engine::Ref<BlockBox> self(this);
    button->onClick.AddListener([self] {
      if (self && self->OnClickBlockBox) self->OnClickBlockBox(self->type);
    });
  }
}

void BlockBox::Fields(engine::FieldVisitor& v) {
  DraggableBlockInTintabel::Fields(v);
  v.Field("type", type);
  v.Field("blockToReplace", blockToReplace);
}

// Made from the template, not from blockToDrag, and first placed under the box; without a template
// there is no copy.
engine::GameObject* BlockBox::CreateDragCopy() {
  return blockToReplace ? engine::Instantiate(*blockToReplace, transform()) : nullptr;
}

void BlockBox::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  cachedEventData = eventData;
  pressFrame_ = engine::Time::frameCount();
}

// Starts once per press, in a later frame: a press in frame 100 is skipped in that frame and
// begins the drag in 101. A release or exit before then clears isPointerDown and no copy appears.
void BlockBox::Update() {
  if (!isPointerDown || engine::Time::frameCount() <= pressFrame_) return;
  IsDraggingBlockCreated = true;
  BeginDragCopy(PointerNow());
  isPointerDown = false;
  cachedEventData.reset();
}

// Removes the copy but leaves the indicator to Drop. With IsDraggingBlockCreated off, the
// container's enter and exit events are ignored, so an exit arriving before Drop cannot remove the
// block about to be placed.
void BlockBox::OnPointerUp(engine::PointerEventData&) {
  isPointerDown = false;
  cachedEventData.reset();
  if (engine::GameObject* copy = DraggingBlock.Get()) {
    engine::Object::Destroy(copy);
    DraggingBlock.Reset();
  }
  IsDraggingBlockCreated = false;
}

// Cancels only a press that has not started its drag; an existing copy is left alone.
void BlockBox::OnPointerExit(engine::PointerEventData&) {
  isPointerDown = false;
  cachedEventData.reset();
}

void BlockBox::OnDrag(engine::PointerEventData& eventData) {
  if (IsDraggingBlockCreated) DragMove(eventData);
}

void BlockBox::OnEndDrag(engine::PointerEventData&) { Drop(); }

// The list receives a real block from the template, dimmed until Drop restores its look. Entering
// again while one exists only sets the flag, so a drag adds at most one block.
void BlockBox::EnterBlockPalette(engine::Transform* list) {
  if (!IsDraggingBlockCreated || !blockToReplace || !list) return;
  IsOnBlockPalette = true;
  if (BlockIndicator) return;
  engine::GameObject* indicator = engine::Instantiate(*blockToReplace, list);
  if (!indicator) return;
  indicator->transform()->SetLocalScale(engine::Vector3::one);
  BlockIndicator = engine::Ref<engine::GameObject>(indicator);
  BlockIndicatorParentTransform = engine::Ref<engine::Transform>(list);
  SetIndicatorLook(indicator, true);
}

// Destroying the indicator means that a release outside the palette places nothing; entering again
// makes a new one.
void BlockBox::ExitBlockPalette() {
  IsOnBlockPalette = false;
  if (engine::GameObject* indicator = BlockIndicator.Get()) engine::Object::Destroy(indicator);
  BlockIndicator.Reset();
}

// ---- placed blocks ----

void CreatedBlockInTintabel::Awake() {
  DraggableBlockInTintabel::Awake();
  blockToDrag = engine::Ref<engine::GameObject>(gameObject());
  // The search includes inactive objects because the delete area switches itself off in its own
  // Awake.
  std::vector<DeleteBlockArea*> areas = engine::GameObject::FindObjectsOfType<DeleteBlockArea>(true);
  if (!areas.empty()) cachedDeleteBlockArea = engine::Ref<DeleteBlockArea>(areas.front());
  ShowDeleteArea(false);
  if (auto* scroll = GetComponentInParent<engine::ScrollRect>(true)) cachedScrollRect = engine::Ref<engine::ScrollRect>(scroll);
}

void CreatedBlockInTintabel::ShowDeleteArea(bool shown) {
  if (DeleteBlockArea* area = cachedDeleteBlockArea.Get()) area->gameObject()->SetActive(shown);
}

// The scroll view is looked up again in case the block was not yet inside one when it awoke.
// Resetting the timer gives each press the full long-press time.
void CreatedBlockInTintabel::OnPointerDown(engine::PointerEventData& eventData) {
  if (!cachedScrollRect)
    if (auto* scroll = GetComponentInParent<engine::ScrollRect>(true)) cachedScrollRect = engine::Ref<engine::ScrollRect>(scroll);
  isPointerDown = true;
  timer.Reset();
  cachedPointerEventData = eventData;
}

void CreatedBlockInTintabel::CancelPress() {
  isPointerDown = false;
  timer.Reset();
}

void CreatedBlockInTintabel::Update() {
  if (!isPointerDown) return;
  timer.Update(engine::Time::deltaTime());
  if (timer.IsTimeout()) PickUp();
}

// The block becomes its own indicator, so dragging it reorders the list without creating another
// block. The copy must be made first, while the block is still opaque, or it would be cloned
// translucent.
void CreatedBlockInTintabel::PickUp() {
  BeginDragCopy(PointerNow());
  isDraggingBlockCreated = true;
  BlockIndicator = engine::Ref<engine::GameObject>(gameObject());
  // Starting from the current list keeps the block there if the pointer never reaches another
  // target.
  BlockIndicatorParentTransform = engine::Ref<engine::Transform>(transform()->parent());
  SetIndicatorLook(gameObject(), true);
  // Comes after the copy is made: the clone carries this component too, and its Awake hides the
  // delete area.
  ShowDeleteArea(true);
  engine::Vibration::Vibrate(VIBRATION_MILLISECONDS);
  CancelPress();
}

void CreatedBlockInTintabel::OnPointerExit(engine::PointerEventData&) {
  if (isPointerDown) CancelPress();
}

// Over the delete area the copy shrinks away and the block goes after ANIM_DELAY; elsewhere the
// copy vanishes at once and the block becomes solid where it stands.
void CreatedBlockInTintabel::OnPointerUp(engine::PointerEventData&) {
  CancelPress();
  Controller_BlockPalette* palette = Palette();
  if (engine::GameObject* copy = DraggingBlock.Get()) {
    if (IsOnDeleteBlockZone) {
      PlayDestroyAnimation(copy);
    } else {
      engine::Object::Destroy(copy);
      if (palette) palette->UpdateLayout();
    }
    DraggingBlock.Reset();
  }
  isDraggingBlockCreated = false;
  ShowDeleteArea(false);
  // True only after PickUp, so a short tap leaves the block untouched.
  if (BlockIndicator.Get() == gameObject()) {
    if (!IsOnDeleteBlockZone) {
      SetIndicatorLook(gameObject(), false);
      if (palette) palette->UpdateLayout();
    } else {
      engine::Object::Destroy(gameObject(), ANIM_DELAY);
    }
  }
  // With copy and indicator both cleared, a Drop that follows only recounts.
  BlockIndicator.Reset();
}

// From the release, shrinking starts at 0.2 s, the copy is destroyed and the blocks counted at
// 0.35 s, and the layout follows at 0.55 s. The callbacks capture Refs instead of this because the
// block itself is destroyed at 0.2 s, before they run.
void CreatedBlockInTintabel::PlayDestroyAnimation(engine::GameObject* copy) {
  engine::Ref<engine::GameObject> target(copy);
  engine::Ref<Controller_BlockPalette> palette(Palette());
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Append(engine::tween::Scale(copy->transform(), 0.0f, DRAG_SCALE_SECONDS));
  sequence.InsertCallback(DRAG_SCALE_SECONDS, [target, palette] {
    if (engine::GameObject* live = target.Get()) engine::Object::Destroy(live);
    if (Controller_BlockPalette* live = palette.Get()) live->UpdateBlockUsingCount();
  });
  sequence.InsertCallback(0.35f, [palette] {
    if (Controller_BlockPalette* live = palette.Get()) live->UpdateLayout();
  });
  sequence.SetDelay(ANIM_DELAY);
}

void CreatedBlockInTintabel::CloseOwnNumberPad() {
  if (auto* loop = GetComponent<NewLoopBlock>()) loop->SetNumberPadToggleFalse();
}

// Until the long press has picked the block up, the gesture belongs to the scroll view. The base
// version is not called, since PickUp makes the copy.
void CreatedBlockInTintabel::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isDraggingBlockCreated) return;
  scrolling_ = true;
  if (engine::ScrollRect* scroll = cachedScrollRect.Get()) scroll->OnBeginDrag(eventData);
}

void CreatedBlockInTintabel::OnDrag(engine::PointerEventData& eventData) {
  CloseOwnNumberPad();
  if (isDraggingBlockCreated) {
    DragMove(eventData);
    return;
  }
  // A vertical step of 6 or -6 ends the long press and the drag goes on as scrolling; a step of 3
  // keeps the press alive while the list still receives it. Sideways movement does not count.
  if (isPointerDown && std::fabs(eventData.delta.y) > MAX_VERTICAL_STEP) CancelPress();
  if (engine::ScrollRect* scroll = cachedScrollRect.Get()) scroll->OnDrag(eventData);
}

// The scroll view gets its end whenever it got a begin, even if the block was picked up in
// between.
void CreatedBlockInTintabel::OnEndDrag(engine::PointerEventData& eventData) {
  if (scrolling_)
    if (engine::ScrollRect* scroll = cachedScrollRect.Get()) scroll->OnEndDrag(eventData);
  scrolling_ = false;
  Drop();
}

// ---- drop zones ----

void BlockContainer::Awake() {
  if (engine::Transform* content = transform()->Find("Content"))
    if (auto* rect = dynamic_cast<engine::RectTransform*>(content)) contentRectTransform = engine::Ref<engine::RectTransform>(rect);
}

// Reacts only to toolbox boxes with a running drag; placed blocks are already in a list and need
// no new indicator.
void BlockContainer::OnPointerEnter(engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  BlockBox* box = dragged ? dragged->GetComponent<BlockBox>() : nullptr;
  if (box && box->IsDraggingBlockCreated && transform()->childCount() > 0) box->EnterBlockPalette(transform()->GetChild(0));
}

void BlockContainer::OnPointerExit(engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  BlockBox* box = dragged ? dragged->GetComponent<BlockBox>() : nullptr;
  if (box && box->IsDraggingBlockCreated) box->ExitBlockPalette();
}

void DeleteBlockArea::Awake() { gameObject()->SetActive(false); }

// Only a placed block that has been picked up can be marked; a toolbox box passing over is
// ignored.
void DeleteBlockArea::OnPointerEnter(engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  auto* block = dragged ? dragged->GetComponent<CreatedBlockInTintabel>() : nullptr;
  if (block && block->isDraggingBlockCreated) block->IsOnDeleteBlockZone = true;
}

// Clears the mark without asking whether the drag is still running.
void DeleteBlockArea::OnPointerExit(engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  auto* block = dragged ? dragged->GetComponent<CreatedBlockInTintabel>() : nullptr;
  if (block) block->IsOnDeleteBlockZone = false;
}

}  // namespace KIVO
