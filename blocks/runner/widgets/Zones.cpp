// The zones: the list's snapshot, hint, delete-all and auto-scroll; the trash zone's highlight.
#include "blocks/runner/widgets/Zones.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "blocks/runner/widgets/Block.h"
#include "blocks/runner/widgets/DragAndDrop.h"
#include "platform/core/loop/Loop.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

namespace {
// The shared drag state is class-wide; a test (or a new scene) starts without it.
const bool kSharedDragStateClearedOnReset = (engine::Loop::AddResetHook([] {
                                               // The hook is registered while the constant is being
                                               // initialised; the comma expression then yields true
                                               // merely to give it a value.
                                               MainBlockZone::canAutoScroll = false;
                                               MainBlockZone::cachedPointerEventData.Forget();
                                             }),
                                             true);

// The block being dragged with a floating copy, if the pointer carries one.
DraggableBlock* LiftedBlockOf(const engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  auto* block = dragged ? dragged->GetComponent<DraggableBlock>() : nullptr;
  // A block that is pressed or scrolled but not lifted counts as none, so the zones ignore it.
  return block && block->IsDraggingBlockCreated() ? block : nullptr;
}
}  // namespace

// ---- SharedPointer ----

void SharedPointer::Share(engine::PointerEventData* data) {
  data_ = data;
  // Remembers the event system the data belongs to, because the raw pointer cannot tell when that
  // data is gone.
  owner_ = data ? engine::EventSystem::current() : nullptr;
}

// Null after Forget, when there was no current event system at sharing, or once that system is
// destroyed.
engine::PointerEventData* SharedPointer::Get() const { return owner_ ? data_ : nullptr; }

// ---- MainBlockZone ----

void MainBlockZone::Awake() {
  (void)kSharedDragStateClearedOnReset;
  registry_.Register(this);
  type = Type::Main;
  cachedRectTransform = dynamic_cast<engine::RectTransform*>(transform());
  cachedScrollRect = GetComponent<engine::ScrollRect>();
}

engine::Transform* MainBlockZone::Content() const { return transform()->GetChild(0); }

std::vector<Block*> MainBlockZone::Blocks() const { return GetComponentsInChildren<Block>(true); }

// Unlike Blocks, this does not descend into loops. Children without a Block are skipped, and a
// missing content gives an empty list.
std::vector<Block*> MainBlockZone::GetBlocksInChild() const {
  std::vector<Block*> found;
  engine::Transform* content = Content();
  if (!content) return found;
  for (int i = 0; i < content->childCount(); ++i)
    if (auto* block = content->GetChild(i)->gameObject()->GetComponent<Block>()) found.push_back(block);
  return found;
}

std::vector<engine::CanvasGroup*> MainBlockZone::CanvasGroups() const {
  return GetComponentsInChildren<engine::CanvasGroup>(true);
}

void MainBlockZone::SetBlocksTakePointer(bool on) {
  // Switching off spares the groups tagged "CanPutBlock", so a drag can still hit the places that
  // accept a block. Switching on reaches every group, the placeholder's included.
  for (engine::CanvasGroup* group : CanvasGroups())
    if (on || !group->CompareTag("CanPutBlock")) group->blocksRaycasts = on;
}

void MainBlockZone::DeleteAll() {
  // The alert may outlive the zone, so the action holds a Ref and checks it; the alert is closed
  // in either case.
  engine::Ref<MainBlockZone> self(this);
  engine::Box::Action deleteAll = [self] {
    if (MainBlockZone* zone = self.Get()) zone->DeleteAllImmediately();
    UIManager::Instance()->CloseFrame(false);
  };
  UIManager::Instance()
      ->OpenPopupAsync(FRAME_KEY::POPUP_ALERT_TWO_BUTTON,
                       engine::Args{"KIVO", UtilMethod::GetLocalizedText("message_popup_DeleteAll"), deleteAll,
                                    nullptr, UtilMethod::GetLocalizedText("button_delete"),
                                    UtilMethod::GetLocalizedText("button_no")})
      .Forget();
}

void MainBlockZone::DeleteAllImmediately() {
  engine::Transform* content = Content();
  if (!content) return;
  // The index walk relies on Destroy being deferred: if a child left at once, the next would slide
  // into its index and be skipped.
  for (int i = 0; i < content->childCount(); ++i) engine::Object::Destroy(content->GetChild(i)->gameObject());
}

void MainBlockZone::OnPointerEnter(engine::PointerEventData& eventData) {
  DraggableBlock* lifted = LiftedBlockOf(eventData);
  if (!lifted) return;
  // A palette entry needs a placeholder made for it, and only one at a time. A list block already
  // is its own placeholder and just turns auto-scroll on.
  if (lifted->blockType == DraggableBlock::BlockType::Creator && lifted->draggingBlock && !lifted->placeholderBlock) {
    // The cast rests on blockType alone, which CreatorBlock and CreatedBlock each set in Awake.
    auto* creator = static_cast<CreatorBlock*>(lifted);
    creator->StartPlaceholderIn(Content());
  }
  canAutoScroll = true;
}

void MainBlockZone::OnPointerExit(engine::PointerEventData& eventData) {
  DraggableBlock* lifted = LiftedBlockOf(eventData);
  if (!lifted) return;
  // Only a palette entry loses its placeholder here; for a list block, destroying it would delete
  // the user's block.
  if (lifted->blockType == DraggableBlock::BlockType::Creator)
    static_cast<CreatorBlock*>(lifted)->DropPlaceholder();
  canAutoScroll = false;
}

void MainBlockZone::Update() {
  engine::Transform* content = Content();
  // A placeholder counts as a child too, so the hint disappears as soon as a palette block enters
  // an empty list.
  if (engine::GameObject* hint = infoText.Get()) hint->SetActive(!content || content->childCount() == 0);
  AutoScroll();
}

void MainBlockZone::AutoScroll() {
  auto* content = dynamic_cast<engine::RectTransform*>(Content());
  engine::PointerEventData* pointer = cachedPointerEventData.Get();
  // Content of height 200 or less never auto-scrolls, nor does anything while no drag shares its
  // pointer.
  if (!content || !canAutoScroll || !pointer || content->rect().height <= AUTO_SCROLL_MIN_HEIGHT) return;
  engine::RectTransform* zone = cachedRectTransform.Get();
  if (!zone) return;
  if (!hasAutoScrollInited) {
    // Worked out on the first scroll step and then kept. With yMax 300, scale 1, position 400 and
    // padding 55, aboveLine is 645, while belowLine is 55 measured from the bottom of the screen,
    // not of the zone.
    const float top = zone->rect().yMax() * zone->lossyScale().y + zone->position().y;
    aboveLine = top - scrollPadding;
    belowLine = scrollPadding;
    hasAutoScrollInited = true;
  }
  engine::Vector2 offset = content->anchoredPosition;
  if (pointer->position.y > aboveLine) {
    // Moves back towards the start of the list by scrollVelocity per frame, whatever the frame
    // time, and stops at 0: from 5 with a velocity of 8 it lands on 0.
    offset.y = std::max(0.0f, offset.y - scrollVelocity);
    offset.x = std::max(0.0f, offset.x);
  } else if (pointer->position.y < belowLine) {
    // The opposite way, stopping at the content's height: with height 600, an offset of 596
    // becomes 600, not 604.
    offset.y = std::min(content->rect().height, offset.y + scrollVelocity);
    offset.x = std::min(0.0f, offset.x);
  }
  content->anchoredPosition = offset;
}

void MainBlockZone::Fields(engine::FieldVisitor& v) {
  DroppableZone::Fields(v);
  v.Field("infoText", infoText);
  v.Field("overlay", overlay);
  v.Field("scrollPadding", scrollPadding);
  v.Field("scrollVelocity", scrollVelocity);
}

// ---- DeleteBlockZone ----

void DeleteBlockZone::SetActive(bool on) {
  if (engine::Image* zoneImage = deleteBlockZoneImage.Get()) zoneImage->color = on ? highlightedColor : normalColor;
  if (engine::GameObject* open = openedTrashcanIcon.Get()) open->SetActive(on);
  if (engine::GameObject* closed = closedTrashcanIcon.Get()) closed->SetActive(!on);
}

void DeleteBlockZone::OnPointerEnter(engine::PointerEventData& eventData) {
  if (DraggableBlock* lifted = LiftedBlockOf(eventData)) {
    // Read in two places: DragStep stops re-seating the placeholder while it is set, and
    // SettlePlaceholder destroys the placeholder instead of keeping it.
    lifted->onDeleteBlockZone = true;
    SetActive(true);
  }
}

void DeleteBlockZone::OnPointerExit(engine::PointerEventData& eventData) {
  if (DraggableBlock* lifted = LiftedBlockOf(eventData)) {
    lifted->onDeleteBlockZone = false;
    SetActive(false);
  }
}

// Only restores the look; the deletion itself happens in the dragged block's SettlePlaceholder.
void DeleteBlockZone::OnDrop(engine::PointerEventData& /*eventData*/) { SetActive(false); }

void DeleteBlockZone::Fields(engine::FieldVisitor& v) {
  DroppableZone::Fields(v);
  v.Field("deleteBlockZoneImage", deleteBlockZoneImage);
  v.Field("closedTrashcanIcon", closedTrashcanIcon);
  v.Field("openedTrashcanIcon", openedTrashcanIcon);
  v.Field("normalColor", normalColor);
  v.Field("highlightedColor", highlightedColor);
}

}  // namespace KIVO
