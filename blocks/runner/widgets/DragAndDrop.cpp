// Dragging blocks: the countdown, the lift, the floating copy, the placeholder and the drop.
#include "blocks/runner/widgets/DragAndDrop.h"

#include <cmath>

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "blocks/runner/widgets/Zones.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/ExecuteEvents.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

namespace {

// Turns a press on a block into either a lift or a scroll. Pointer-down starts a countdown that
// Update runs; at its end the subclass's Lift makes a floating copy, while the placeholder that
// marks the landing spot comes with the lift for a list block and on entering the list for a
// palette entry. Drag events then move the copy and re-seat the placeholder. Pointer-up must come
// before the end of drag, because it recognises a lift by the copy that the end of drag destroys.
engine::CanvasGroup* GroupOf(engine::GameObject* block) {
  auto* group = block->GetComponent<engine::CanvasGroup>();
  return group ? group : block->AddComponent<engine::CanvasGroup>();
}

// False when either is null, so a missing placeholder never rules a candidate out.
bool IsSameOrInside(engine::Transform* candidate, engine::Transform* block) {
  return candidate && block && (candidate == block || candidate->IsChildOf(block));
}

}  // namespace

// ---- DraggableBlock: the press and the hand-over to the scroll view ----

void DraggableBlock::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  timer.Reset();
  pressFrame_ = engine::Time::frameCount();
  // Keeps the address, not a copy, so Lift and pointer-up later read the data's current position
  // and dragging flag.
  cachedPointerEventData = &eventData;
  scrolling_ = false;
}

void DraggableBlock::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  // After the lift the pointer is expected to leave the block, so only an unlifted press is
  // cancelled.
  if (!isDraggingBlockCreated_) CancelCountdown();
}

void DraggableBlock::Update() {
  if (!isPointerDown || isDraggingBlockCreated_) return;
  // The press frame's own time passed before the press.
  if (engine::Time::frameCount() == pressFrame_) return;
  timer.Update(engine::Time::deltaTime());
  if (timer.IsTimeout()) Lift();
}

void DraggableBlock::OnBeginDrag(engine::PointerEventData& eventData) {
  // The countdown was already cancelled, for instance by leaving the block, so the drag can only
  // be a scroll. While it still runs, OnDrag decides.
  if (!isDraggingBlockCreated_ && !isPointerDown) HandToScrollView(eventData);
}

void DraggableBlock::OnDrag(engine::PointerEventData& eventData) {
  if (scrolling_) {
    if (engine::ScrollRect* scroll = ScrollView()) scroll->OnDrag(eventData);
    return;
  }
  if (isDraggingBlockCreated_) {
    DragLifted(eventData);
    return;
  }
  // Judges one event alone: a move of 5 or -5 cancels, exactly 4 does not, and several moves of 3
  // do not add up.
  if (std::fabs(eventData.delta.y) > SCROLL_CANCEL_PIXELS) {
    CancelCountdown();
    HandToScrollView(eventData);
  }
}

void DraggableBlock::HandToScrollView(engine::PointerEventData& eventData) {
  scrolling_ = true;
  if (engine::ScrollRect* scroll = ScrollView()) {
    // The same event serves as start and first move, so the scroll view gets its begin before any
    // drag.
    scroll->OnBeginDrag(eventData);
    scroll->OnDrag(eventData);
  }
}

void DraggableBlock::OnEndDrag(engine::PointerEventData& eventData) {
  if (scrolling_) {
    scrolling_ = false;
    if (engine::ScrollRect* scroll = ScrollView()) scroll->OnEndDrag(eventData);
    return;
  }
  // Also reached by a drag that neither lifted nor scrolled; there is then no copy to destroy and
  // no placeholder to settle.
  DragEnd();
}

// ---- DraggableBlock: the common steps ----

engine::Vector3 DraggableBlock::WorldPointUnder(engine::Vector2 screenPoint) const {
  // The block editor's canvas is an overlay canvas, so a world point is its pixel position.
  return {screenPoint.x, screenPoint.y, 0};
}

void DraggableBlock::BeginFloatingCopy() {
  // Clears any earlier copy first, so an early return below leaves draggingBlock empty, which
  // StartLift reads as a failed lift.
  EndFloatingCopy();
  engine::GameObject* original = blockToDrag.Get();
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  if (!original || !canvas) return;
  canvasRectTransform = dynamic_cast<engine::RectTransform*>(canvas->transform());
  engine::GameObject* copy = engine::Instantiate(original, canvas->transform());
  copy->transform()->SetAsLastSibling();
  copy->SetActive(true);
  auto* box = dynamic_cast<engine::RectTransform*>(copy->transform());
  auto* originalBox = dynamic_cast<engine::RectTransform*>(original->transform());
  // Uses the laid-out size, since the original's sizeDelta is relative to its anchors and could
  // mean another size under the canvas.
  if (box && originalBox) box->sizeDelta = originalBox->rect().size();
  copy->transform()->SetLocalScale(engine::Vector3::one);
  copy->transform()->SetLocalEulerAngles({0, 0, FLOATING_TILT_DEGREES});
  // The copy travels under the pointer; if it took raycasts it would hide the zones and containers
  // the drag has to find.
  GroupOf(copy)->blocksRaycasts = false;
  draggingBlock = copy;
  MainBlockZone::canAutoScroll = true;
  // Gives the list the live pointer, which its auto-scroll reads every frame, even when no drag
  // event arrives.
  MainBlockZone::cachedPointerEventData.Share(cachedPointerEventData);
  isBlockCreated_ = false;
}

void DraggableBlock::EndFloatingCopy() {
  if (engine::GameObject* copy = draggingBlock.Get()) engine::Object::Destroy(copy);
  draggingBlock.Reset();
}

void DraggableBlock::SetListTakesPointer(bool on) {
  if (MainBlockZone* zone = MainBlockZone::Instance()) zone->SetBlocksTakePointer(on);
}

void DraggableBlock::MakePlaceholder(engine::GameObject* block) {
  engine::CanvasGroup* group = GroupOf(block);
  group->alpha = PLACEHOLDER_ALPHA;
  // Lets the raycast reach the container behind the placeholder instead of hitting the block being
  // moved.
  group->blocksRaycasts = false;
  placeholderBlock = block;
}

void DraggableBlock::DragStep(engine::PointerEventData& eventData) {
  if (engine::GameObject* copy = draggingBlock.Get())
    copy->transform()->SetPosition(WorldPointUnder(eventData.position + draggingOffset));
  // Over the trash the placeholder keeps its last seat. Elsewhere the parent is chosen first,
  // because the placement works among that parent's children.
  if (placeholderBlock && !onDeleteBlockZone) {
    ChoosePlaceholderParent(eventData);
    PlacePlaceholder(eventData);
  }
}

void DraggableBlock::ChoosePlaceholderParent(engine::PointerEventData& eventData) {
  engine::GameObject* under = eventData.pointerCurrentRaycast.gameObject.Get();
  // With nothing usable under the pointer, the last chosen parent stays in force.
  if (!under) return;
  engine::Transform* candidate = nullptr;
  if (under->CompareTag("Block Container Zone")) {
    // A hit on the zone around a container stands for its first child, where the blocks go.
    candidate = under->transform()->GetChild(0);
  } else if (under->CompareTag("Block Container")) {
    candidate = under->transform();
  }
  // A loop never goes inside itself.
  engine::GameObject* placeholder = placeholderBlock.Get();
  if (candidate && !IsSameOrInside(candidate, placeholder ? placeholder->transform() : nullptr))
    placeholderBlockParent = candidate;
}

void DraggableBlock::PlacePlaceholder(engine::PointerEventData& eventData) {
  engine::GameObject* placeholder = placeholderBlock.Get();
  engine::Transform* parent = placeholderBlockParent.Get();
  if (!placeholder || !parent) return;
  engine::Transform* moved = placeholder->transform();
  if (moved->parent() != parent) moved->SetParent(parent, false);
  // Read after the change of parent, so it is an index among the children walked below.
  const int current = moved->GetSiblingIndex();
  for (int i = 0; i < parent->childCount(); ++i) {
    if (parent->GetChild(i)->position().y < eventData.position.y) {
      // Goes in front of the first child lower than the pointer. When the placeholder stands
      // before that child, taking it out shifts the child down by one, hence i - 1: with A 300,
      // placeholder 200, B 100, C 50 and the pointer at 80, C is at 3 and the placeholder moves
      // from 1 to 2, giving A, B, placeholder, C.
      moved->SetSiblingIndex(current < i ? i - 1 : i);
      return;
    }
  }
  // The pointer is below every child, or the placeholder is the only one.
  moved->SetAsLastSibling();
}

void DraggableBlock::SettlePlaceholder() {
  engine::GameObject* placeholder = placeholderBlock.Get();
  // A list block settles at pointer-up, so the end of drag that may follow finds the placeholder
  // empty and stops here.
  if (!placeholder) return;
  if (onDeleteBlockZone) {
    engine::Object::Destroy(placeholder);
  } else {
    engine::CanvasGroup* group = GroupOf(placeholder);
    group->alpha = 1;
    group->blocksRaycasts = true;
    isBlockCreated_ = true;
  }
  placeholderBlock.Reset();
  onDeleteBlockZone = false;
}

void DraggableBlock::DragEnd() {
  EndFloatingCopy();
  SettlePlaceholder();
  MainBlockZone::canAutoScroll = false;
  MainBlockZone::cachedPointerEventData.Forget();
}

engine::GameObject* DraggableBlock::StartLift() {
  BeginFloatingCopy();
  engine::GameObject* copy = draggingBlock.Get();
  if (!copy) {
    // Without this, Update would try the failed lift again on every frame.
    CancelCountdown();
    return nullptr;
  }
  // The zones react only to a block with this flag, and Update stops counting once it is set, so
  // it waits until the copy exists.
  isDraggingBlockCreated_ = true;
  SetListTakesPointer(false);
  return copy;
}

void DraggableBlock::FinishLift() {
  CancelCountdown();
  engine::Vibration::Vibrate(LIFT_VIBRATION_MS);
}

bool DraggableBlock::EndLift() {
  CancelCountdown();
  // An empty copy means the press ended before any lift. The countdown is stopped either way.
  if (!draggingBlock) return false;
  EndFloatingCopy();
  isDraggingBlockCreated_ = false;
  SetListTakesPointer(true);
  return true;
}

void DraggableBlock::Fields(engine::FieldVisitor& v) {
  v.Field("blockToDrag", blockToDrag);
  v.Field("blockType", blockType);
}

// ---- CreatorBlock ----

void CreatorBlock::Awake() {
  blockType = BlockType::Creator;
  cachedScrollRect = GetComponentInParent<engine::ScrollRect>();
}

void CreatorBlock::Start() {
  if (auto* title = GetComponentInChildren<engine::Text>())
    title->text = UtilMethod::GetLocalizedText("title_block_" + gameObject()->name);
}

void CreatorBlock::Lift() {
  engine::GameObject* copy = StartLift();
  if (!copy) return;
  isBlockCreated_ = false;
  auto* header = copy->GetComponentInChildren<CreatedBlock>(true);
  // The part to hold under the pointer; a copy without a CreatedBlock inside is held by its own
  // origin.
  headerTransform = header ? header->transform() : copy->transform();
  if (cachedPointerEventData) copy->transform()->SetPosition(WorldPointUnder(cachedPointerEventData->position));
  FinishLift();
}

void CreatorBlock::DragLifted(engine::PointerEventData& eventData) {
  engine::GameObject* copy = draggingBlock.Get();
  engine::Transform* header = headerTransform.Get();
  if (copy && header) {
    // Shifts the copy so that its header sits on the pointer. With the copy at (100, 200) and the
    // header at (90, 230) the offset is (10, -30); a pointer at (300, 400) puts the copy at (310,
    // 370) and the header at (300, 400).
    const engine::Vector3 offset = copy->transform()->position() - header->position();
    draggingOffset = {offset.x, offset.y};
  }
  DragStep(eventData);
}

void CreatorBlock::StartPlaceholderIn(engine::Transform* content) {
  engine::GameObject* original = blockToDrag.Get();
  if (!original || !content) return;
  engine::GameObject* block = engine::Instantiate(original, content);
  block->SetActive(true);
  MakePlaceholder(block);
  placeholderBlockParent = content;
}

void CreatorBlock::DropPlaceholder() {
  if (engine::GameObject* placeholder = placeholderBlock.Get()) engine::Object::Destroy(placeholder);
  // Being empty again lets the list make a new placeholder when the pointer comes back.
  placeholderBlock.Reset();
  MainBlockZone::canAutoScroll = false;
}

void CreatorBlock::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (!EndLift()) return;
  // A lift that never moved gets no end of drag from the event system.
  if (!cachedPointerEventData || !cachedPointerEventData->dragging) DragEnd();
}

// ---- CreatedBlock ----

void CreatedBlock::Awake() {
  blockType = BlockType::Created;
  if (!blockToDrag) blockToDrag = gameObject();
  cachedScrollRect = GetComponentInParent<engine::ScrollRect>();
  FindTrashZone();
}

void CreatedBlock::FindTrashZone() {
  if (engine::Transform* root = UIManager::Instance()->FrameParent())
    cachedDeleteBlockZone = root->gameObject()->GetComponentInChildren<DeleteBlockZone>(true);
}

engine::ScrollRect* CreatedBlock::ScrollView() const {
  // A block made in the palette's drag arrives in the list after its creation.
  if (!cachedScrollRect) const_cast<CreatedBlock*>(this)->cachedScrollRect = GetComponentInParent<engine::ScrollRect>();
  return cachedScrollRect.Get();
}

void CreatedBlock::Lift() {
  engine::GameObject* copy = StartLift();
  if (!copy) return;
  // The list block itself becomes the placeholder, so a drop only has to restore its look and
  // raycasts, not create anything.
  MakePlaceholder(gameObject());
  placeholderBlockParent = transform()->parent();
  if (cachedPointerEventData) {
    engine::GameObject* touched = cachedPointerEventData->rawPointerPress.Get();
    // Holds the copy by the part that was pressed: with the block at (200, 500) and the touched
    // part at (150, 500), the copy stays 50 to the right of the pointer.
    const engine::Vector3 offset = transform()->position() - (touched ? touched->transform() : transform())->position();
    draggingOffset = {offset.x, offset.y};
    copy->transform()->SetPosition(WorldPointUnder(cachedPointerEventData->position + draggingOffset));
  }
  if (!cachedDeleteBlockZone) FindTrashZone();
  if (DeleteBlockZone* trash = cachedDeleteBlockZone.Get()) trash->gameObject()->SetActive(true);
  FinishLift();
}

void CreatedBlock::DragLifted(engine::PointerEventData& eventData) { DragStep(eventData); }

void CreatedBlock::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (!EndLift()) return;
  if (DeleteBlockZone* trash = cachedDeleteBlockZone.Get()) {
    // Resets the trash zone's colours and icons; the next line then hides its object, so the
    // following lift shows it unhighlighted.
    trash->SetActive(false);
    trash->gameObject()->SetActive(false);
  }
  MainBlockZone::canAutoScroll = false;
  // EndLift has already cleared the lifted flag, so a leave event from the trash zone can no
  // longer change onDeleteBlockZone before it is read here.
  SettlePlaceholder();
  // A lift that never moved gets no end of drag, which would forget the shared pointer.
  if (!cachedPointerEventData || !cachedPointerEventData->dragging) MainBlockZone::cachedPointerEventData.Forget();
}

}  // namespace KIVO
