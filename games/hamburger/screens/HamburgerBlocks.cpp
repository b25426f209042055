/*
 * Lets the learner build a recipe by tapping or dragging blocks. A drag uses two objects: a ghost
 * under the canvas that follows the pointer, and an indicator inside the block list that marks
 * where the block will land and becomes the block on release. For a palette block the drop space
 * creates the indicator when the pointer enters and destroys it when the pointer leaves; a block
 * already placed serves as its own indicator. Pointer handlers, Update and the drop space
 * cooperate through flags on the dragged block, so the order in which these are set matters. Each
 * change of the list is passed on through OnBlockChanged.
 */
#include "games/hamburger/screens/HamburgerBlocks.h"

#include "app/audio/AudioManager.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/canvas/Canvas.h"

namespace KIVO {
namespace {

// Null when nothing is dragged or the dragged object has no such component, so the drop space can
// try one block type after the other.
template <class T>
T* DraggedAs(const engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  return dragged ? dragged->GetComponent<T>() : nullptr;
}

}  // namespace

// ---- HamburgerDraggableBlock ----

void HamburgerDraggableBlock::Fields(engine::FieldVisitor& v) {
  v.Field("blockToDrag", blockToDrag);
  v.Field("draggingOffset", draggingOffset);
}

// Fades a block and switches its hit testing together, adding the CanvasGroup when the block has
// none.
void HamburgerDraggableBlock::SetLook(engine::GameObject* block, float alpha, bool hittable) {
  if (!block) return;
  auto* group = block->GetComponent<engine::CanvasGroup>();
  if (!group) group = block->AddComponent<engine::CanvasGroup>();
  group->alpha = alpha;
  group->blocksRaycasts = hittable;
}

void HamburgerDraggableBlock::DestroyGhost() {
  if (DraggingBlock) engine::Object::Destroy(DraggingBlock.Get());
  DraggingBlock = {};
}

void HamburgerDraggableBlock::OnBeginDrag(engine::PointerEventData& eventData) {
  // One press can get here twice, from the drag event and from a subclass that starts the drag
  // itself, so the earlier ghost is removed first.
  DestroyGhost();
  if (!blockToDrag) return;
  auto* canvas = gameObject()->GetComponentInParent<engine::Canvas>();
  engine::GameObject* ghost = engine::Instantiate(blockToDrag.Get());
  if (!ghost) return;
  ghost->SetActive(true);
  // The size is taken from the source and set after the ghost has moved under the canvas, so it
  // does not depend on the new parent.
  if (auto* source = blockToDrag->GetComponent<engine::RectTransform>()) {
    blockWidth = source->rect().width;
    blockHeight = source->rect().height;
  }
  if (canvas) ghost->transform()->SetParent(canvas->transform(), true);
  if (auto* rect = ghost->GetComponent<engine::RectTransform>()) rect->sizeDelta = {blockWidth, blockHeight};
  DraggingBlock = engine::Ref<engine::GameObject>(ghost);
  PlayCreateAnimation(ghost);
  // Puts the ghost last among its siblings, so it is drawn over the rest of the canvas.
  ghost->transform()->SetSiblingIndex(ghost->transform()->parent() ? ghost->transform()->parent()->childCount() : 0);
  // The ghost sits under the pointer; if it could be hit, it would hide the drop space and the
  // blocks below from the raycast.
  SetLook(ghost, 1, false);
  UpdateBlockPosition(eventData);
}

void HamburgerDraggableBlock::OnDrag(engine::PointerEventData& eventData) {
  UpdateBlockPosition(eventData);
  if (BlockIndicator) {
    UpdateBlockIndicatorParent(eventData);
    UpdateBlockIndicatorPosition(eventData);
  }
}

void HamburgerDraggableBlock::OnEndDrag(engine::PointerEventData&) {
  DestroyGhost();
  // The indicator is already at its place in the list. Making it opaque and hittable turns it into
  // the real block, and just the reference is dropped.
  if (BlockIndicator) {
    SetLook(BlockIndicator.Get(), 1, true);
    BlockIndicator = {};
  }
}

void HamburgerDraggableBlock::UpdateBlockPosition(const engine::PointerEventData& eventData) {
  if (!DraggingBlock) return;
  const engine::Vector2 at = eventData.position + draggingOffset;
  DraggingBlock->transform()->SetPosition({at.x, at.y, 0});
}

void HamburgerDraggableBlock::PlayCreateAnimation(engine::GameObject* block) {
  if (block) engine::tween::Scale(block->transform(), CREATE_SCALE, CREATE_SECONDS).SetTarget(block);
}

// Picks the list the indicator belongs to from what the pointer is over: a coding space zone gives
// its first child, a wrap area itself, and a block the list it stands in. Over anything else the
// last choice is kept.
void HamburgerDraggableBlock::UpdateBlockIndicatorParent(const engine::PointerEventData& eventData) {
  engine::GameObject* over = eventData.pointerCurrentRaycast.gameObject.Get();
  if (!over) return;
  engine::Transform* list = nullptr;
  if (over->CompareTag(CODING_SPACE_ZONE_TAG))
    list = over->transform()->GetChild(0);
  else if (over->CompareTag(WRAP_BLOCK_AREA_TAG))
    list = over->transform();
  else if (over->CompareTag(BLOCK_TAG))
    list = over->transform()->parent();
  if (list) BlockIndicatorParentTransform = engine::Ref<engine::Transform>(list);
}

void HamburgerDraggableBlock::UpdateBlockIndicatorPosition(const engine::PointerEventData& eventData) {
  engine::Transform* list = BlockIndicatorParentTransform.Get();
  if (!BlockIndicator || !list) return;
  engine::Transform* indicator = BlockIndicator->transform();
  // Moved just when the list differs, and before the children are counted, so the count includes
  // the indicator.
  if (indicator->parent() != list) indicator->SetParent(list, false);
  int index = list->childCount();
  // Outside a wrap area the search starts at child 1, so no block is placed ahead of child 0.
  const int first = list->gameObject()->CompareTag(WRAP_BLOCK_AREA_TAG) ? 0 : 1;
  // Takes the first child lying below the pointer. With children 1 to 3 at y 300, 200 and 100 and
  // the indicator at 4, a pointer at y 150 stops at child 3 and the indicator goes there. If no
  // child is lower, the index stays at the child count, the end of the list.
  for (int i = first; i < list->childCount(); ++i) {
    if (list->GetChild(i)->position().y < eventData.position.y) {
      index = i;
      break;
    }
  }
  indicator->SetSiblingIndex(index);
}

// ---- HamburgerCodingBlock ----

void HamburgerCodingBlock::Fields(engine::FieldVisitor& v) {
  HamburgerDraggableBlock::Fields(v);
  v.Field("hamburgerBlock", hamburgerBlock);
  v.Field("blockOnCodingSpace", blockOnCodingSpace);
}

void HamburgerCodingBlock::Awake() {
  button_hamburgerBlock = engine::Ref<DesignSystem::CustomButton>(gameObject()->GetComponent<DesignSystem::CustomButton>());
  if (button_hamburgerBlock) {
    engine::Ref<HamburgerCodingBlock> self(this);
    // The callback is looked up on each click, so it can be assigned after Awake.
    button_hamburgerBlock->onClick.AddListener([self] {
      if (self && self->OnClickHamburgerBlock) self->OnClickHamburgerBlock(self->hamburgerBlock);
    });
  }
  FindDropSpace();
}

void HamburgerCodingBlock::FindDropSpace() {
  engine::GameObject* space = engine::GameObject::Find(DROP_SPACE_NAME);
  // The page's own space first: another page may hold one of the same name.
  if (auto* root = gameObject()->transform()->root())
    if (engine::Transform* own = root->Find("Area_BlockCodingSpace/BlockDropSpace")) space = own->gameObject();
  if (!space) return;
  blockDropSpace = engine::Ref<HamburgerBlockDropSpace>(space->GetComponent<HamburgerBlockDropSpace>());
  blockParent = engine::Ref<engine::Transform>(space->transform()->GetChild(0));
}

// A press has to last until an Update before it can become a drag, because OnBeginDrag does
// nothing until this flag is set. Dropping the indicator reference here lets OnPointerUp recognise
// a tap.
void HamburgerCodingBlock::Update() {
  if (!isPointerDown) return;
  IsDraggingBlockCreated = true;
  BlockIndicator = {};
}

void HamburgerCodingBlock::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  cachedEventData = eventData;
}

// Leaving the palette block while pressed starts the drag with the event kept from the press.
// Clearing isPointerDown afterwards means the release no longer counts as a tap.
void HamburgerCodingBlock::OnPointerExit(engine::PointerEventData&) {
  if (isPointerDown) OnBeginDrag(cachedEventData);
  isPointerDown = false;
}

void HamburgerCodingBlock::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!IsDraggingBlockCreated) return;
  HamburgerDraggableBlock::OnBeginDrag(eventData);
  IsCodingSpaceActive = true;
}

void HamburgerCodingBlock::OnDrag(engine::PointerEventData& eventData) {
  if (!IsDraggingBlockCreated) return;
  HamburgerDraggableBlock::OnDrag(eventData);
  IsCodingSpaceActive = false;
}

void HamburgerCodingBlock::OnEndDrag(engine::PointerEventData& eventData) {
  HamburgerDraggableBlock::OnEndDrag(eventData);
  IsCodingSpaceActive = false;
}

void HamburgerCodingBlock::OnPointerUp(engine::PointerEventData&) {
  // Still pressed and without an indicator, the pointer never left the block: a tap, which adds a
  // block at the end of the list.
  if (isPointerDown && !BlockIndicator) {
    DestroyGhost();
    isPointerDown = false;
    IsDraggingBlockCreated = false;
    GetBlocksOnCodingSpace();
    IsCodingSpaceActive = false;
  }
  // Release after a drag: the ghost goes, while an indicator in the list is left for OnEndDrag to
  // settle.
  if (DraggingBlock) {
    DestroyGhost();
    IsDraggingBlockCreated = false;
    isPointerDown = false;
  }
}

void HamburgerCodingBlock::GetBlocksOnCodingSpace() {
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::UI_CLICK_DEFAULT);
  if (!blockParent) FindDropSpace();
  if (!blockOnCodingSpace || !blockParent) return;
  // Made whole before it enters the list, so the list's change already reads its ingredient.
  engine::GameObject* block = engine::Instantiate(blockOnCodingSpace.Get());
  if (!block) return;
  block->SetActive(true);
  block->transform()->SetParent(blockParent.Get(), true);
  block->transform()->SetAsLastSibling();
  // Set after the parenting, so whatever scale the move left on the block is replaced.
  block->transform()->SetLocalScale(engine::Vector3::one);
  SetLook(block, 1, true);
  blockIndicatorForClick = engine::Ref<engine::GameObject>(block);
}

// ---- HamburgerCreatedBlockInCodingSpace ----

void HamburgerCreatedBlockInCodingSpace::Fields(engine::FieldVisitor& v) {
  HamburgerDraggableBlock::Fields(v);
  v.Field("ingredientType", ingredientType);
}

// Tells a hold from a tap. While the press lasts the timer runs; at the timeout the block is
// lifted, and a release before that is treated as a tap in OnPointerUp.
void HamburgerCreatedBlockInCodingSpace::Update() {
  if (!isPointerDown) return;
  timer.Update(engine::Time::deltaTime());
  if (timer.IsTimeout()) {
    OnBeginDrag(cachedPointerEventDataForBlocksInCodingSpace);
    // OnBeginDrag has just cleared this flag. Setting it again lets the drag event that may follow
    // pass the same check.
    isDraggingBlockCreated = true;
    IsOnBlockCodingSpace = true;
    IsTrash = false;
    UpdateBlockPosition(cachedPointerEventDataForBlocksInCodingSpace);
    // Ends the press, so the block is lifted once; the timer reset below keeps the later release
    // from being taken for a tap.
    isPointerDown = false;
    engine::Vibration::Vibrate(LIFT_VIBRATION_MS);
    timer.Reset();
  } else {
    isDraggingBlockCreated = true;
  }
}

void HamburgerCreatedBlockInCodingSpace::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  cachedPointerEventDataForBlocksInCodingSpace = eventData;
}

// The placed block becomes its own indicator: it stays in the list, faded and not hittable, and is
// moved about while the ghost follows the pointer. Without the flag set by Update just the ghost
// is made.
void HamburgerCreatedBlockInCodingSpace::OnBeginDrag(engine::PointerEventData& eventData) {
  HamburgerDraggableBlock::OnBeginDrag(eventData);
  if (!isDraggingBlockCreated) return;
  BlockIndicator = engine::Ref<engine::GameObject>(gameObject());
  BlockIndicatorParentTransform = engine::Ref<engine::Transform>(transform()->parent());
  isDraggingBlockCreated = false;
  SetLook(gameObject(), INDICATOR_ALPHA, false);
}

// Over the coding space the block settles where its indicator stands. Elsewhere the indicator is
// destroyed, and as that is the block itself, dropping it outside removes it from the recipe.
void HamburgerCreatedBlockInCodingSpace::OnEndDrag(engine::PointerEventData& eventData) {
  if (IsOnBlockCodingSpace) {
    HamburgerDraggableBlock::OnEndDrag(eventData);
    SetLook(gameObject(), 1, true);
    return;
  }
  DestroyGhost();
  SetLook(gameObject(), 1, true);
  if (BlockIndicator) {
    engine::Object::Destroy(BlockIndicator.Get());
    BlockIndicator = {};
  }
}

void HamburgerCreatedBlockInCodingSpace::OnPointerUp(engine::PointerEventData&) {
  // Time on the timer means the press ended before the hold was complete: a tap, which removes the
  // block.
  if (timer.GetTime() > 0) {
    DestroyGhost();
    PlayDestroyAnimation(gameObject());
    isPointerDown = false;
    isDraggingBlockCreated = false;
    IsOnBlockCodingSpace = false;
    timer.Reset();
    return;
  }
  SetLook(gameObject(), 1, true);
  DestroyGhost();
  timer.Reset();
  IsOnBlockCodingSpace = !IsTrash;
}

// Leaving the block before the hold is complete cancels both the lift and the tap.
void HamburgerCreatedBlockInCodingSpace::OnPointerExit(engine::PointerEventData&) {
  isPointerDown = false;
  timer.Reset();
}

engine::Sequence HamburgerCreatedBlockInCodingSpace::PlayDestroyAnimation(engine::GameObject* block) {
  AudioManager::Instance()->PlaySfx(UI_SFX_TYPE::UI_CLICK_BACK);
  engine::Sequence sequence = engine::Sequence::Create();
  if (!block) return sequence;
  engine::Ref<engine::GameObject> target(block);
  sequence.Append(engine::tween::Scale(block->transform(), 0, DESTROY_SECONDS));
  // Runs when the shrinking ends. The Ref covers a block that has been destroyed by other means
  // before then.
  sequence.InsertCallback(DESTROY_SECONDS, [target] {
    if (target) engine::Object::Destroy(target.Get());
  });
  sequence.SetTarget(block);
  return sequence;
}

// ---- HamburgerBlockDropSpace ----

void HamburgerBlockDropSpace::Awake() {
  engine::Transform* blocks = transform()->Find(BLOCKS_NAME);
  blockRectTransform = engine::Ref<engine::Transform>(blocks);
  if (!blocks) return;
  // The block list reports its own changes, so adding, moving and removing blocks need no extra
  // call. OnBlockChanged is read at each report and may be set later.
  auto* notifier = blocks->gameObject()->GetComponent<ChildrenTranfromChangeEventTransmitter>();
  if (!notifier) notifier = blocks->gameObject()->AddComponent<ChildrenTranfromChangeEventTransmitter>();
  engine::Ref<HamburgerBlockDropSpace> self(this);
  notifier->OnChildrenTranformChange = [self] {
    if (self && self->OnBlockChanged) self->OnBlockChanged();
  };
}

void HamburgerBlockDropSpace::OnPointerEnter(engine::PointerEventData& eventData) {
  if (!eventData.dragging) return;
  if (auto* palette = DraggedAs<HamburgerCodingBlock>(eventData)) {
    if (!palette->IsDraggingBlockCreated || !palette->BlockOnCodingSpace()) return;
    if (palette->BlockIndicator) engine::Object::Destroy(palette->BlockIndicator.Get());
    // The indicator is not yet in the list; the next OnDrag gives it its parent and position.
    engine::GameObject* indicator = engine::Instantiate(palette->BlockOnCodingSpace());
    if (!indicator) return;
    indicator->SetActive(true);
    HamburgerDraggableBlock::SetLook(indicator, HamburgerDraggableBlock::INDICATOR_ALPHA, false);
    palette->BlockIndicator = engine::Ref<engine::GameObject>(indicator);
    palette->BlockIndicatorParentTransform = engine::Ref<engine::Transform>(transform()->GetChild(0));
  } else if (auto* placed = DraggedAs<HamburgerCreatedBlockInCodingSpace>(eventData)) {
    placed->IsOnBlockCodingSpace = true;
    placed->IsTrash = false;
  }
}

void HamburgerBlockDropSpace::OnPointerExit(engine::PointerEventData& eventData) {
  if (!eventData.dragging) return;
  if (auto* palette = DraggedAs<HamburgerCodingBlock>(eventData)) {
    // With the indicator gone, releasing a palette block outside adds nothing.
    if (palette->BlockIndicator) engine::Object::Destroy(palette->BlockIndicator.Get());
    palette->BlockIndicator = {};
  } else if (auto* placed = DraggedAs<HamburgerCreatedBlockInCodingSpace>(eventData)) {
    // OnEndDrag reads this flag to decide between keeping and destroying the block, and
    // OnPointerUp derives it again from IsTrash, so the two are set as a pair.
    placed->IsOnBlockCodingSpace = false;
    placed->IsTrash = true;
  }
}

}  // namespace KIVO
