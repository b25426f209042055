// Kit slots: the order of parts, the long press, the lifted picture, the ghost and the drop.
#include "blocks/board/kit/Kit.h"

#include <cmath>

#include "blocks/board/modules/NeoPixel.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Time.h"
#include "platform/templates/Instantiate.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/canvas/RectTransformUtility.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

namespace {
// White at zero alpha makes a picture invisible while its object stays active, so the slot remains
// in place.
constexpr engine::Color kClear{1, 1, 1, 0};
engine::Color White(float alpha) { return {1, 1, 1, alpha}; }
}  // namespace

// ---- KitSlot ----

void KitSlot::Awake() {
  // Pointer hits stay off until a lift turns them on for that part's slot.
  image = GetComponent<engine::Image>();
  if (engine::Image* picture = image.Get()) {
    picture->color = kClear;
    picture->raycastTarget = false;
  }
}

// The ghost passes 0.5 or 0.8 and filling passes exactly 1. A stand module therefore shows its
// ghost while a part is carried, yet turns clear once filled.
void KitSlot::SetTransparancy(float num) {
  engine::Image* picture = image.Get();
  if (!picture) return;
  picture->color = White(num);
  if (num == 1 && isStandModule) picture->color = kClear;
}

void KitSlot::SetRange(bool on) {
  if (engine::Image* marker = range.Get()) marker->gameObject()->SetActive(on);
}

// Inactive objects are searched too, because those switched off by an earlier call must be found
// again. The slot is left out since switching it off would hide it along with its wiring.
void KitSlot::SetLine(bool on) {
  for (engine::Transform* below : GetComponentsInChildren<engine::Transform>(true))
    if (below != transform()) below->gameObject()->SetActive(on);
  if (!on) return;
  for (NeoPixel* pixels : GetComponentsInChildren<NeoPixel>(true)) pixels->SetOff();
}

void KitSlot::SetRaycastTarget(bool on) {
  if (engine::Image* picture = image.Get()) picture->raycastTarget = on;
}

// The dragging check matters because draggingKit keeps its value after a release. Without it, a
// pointer merely passing over a slot would reach the last lifted part.
KitDraggable* KitSlot::DraggingKit(const engine::PointerEventData& eventData) const {
  KitManager* manager = KitManager::Instance();
  return eventData.dragging && manager ? manager->draggingKit.Get() : nullptr;
}

void KitSlot::OnDrop(engine::PointerEventData& eventData) {
  if (KitDraggable* kit = DraggingKit(eventData)) kit->OnDropTarget(this);
}
void KitSlot::OnPointerEnter(engine::PointerEventData& eventData) {
  if (KitDraggable* kit = DraggingKit(eventData)) kit->OnEnterTarget(this);
}
void KitSlot::OnPointerExit(engine::PointerEventData& eventData) {
  if (KitDraggable* kit = DraggingKit(eventData)) kit->OnExitTarget(this);
}

void KitSlot::Fields(engine::FieldVisitor& v) {
  v.Field("range", range);
  v.Field("isStandModule", isStandModule);
}

// ---- KitManager ----

void KitManager::Awake() { registry_.Register(this); }

// The order found here gives each slot its index, which must match the kitNum order of the list.
// Every slot starts empty and deaf to the pointer.
void KitManager::Start() {
  slots.clear();
  for (KitSlot* slot : GetComponentsInChildren<KitSlot>(true)) slots.emplace_back(slot);
  for (const auto& slot : slots) {
    SetSlot(slot.Get(), false);
    slot->SetRaycastTarget(false);
  }
}

// Callers must check for null, which is the answer for a negative index and for a part beyond the
// last slot.
KitSlot* KitManager::SlotAt(int index) const {
  if (index < 0 || index >= SlotCount()) return nullptr;
  return slots[static_cast<size_t>(index)].Get();
}

void KitManager::SetSlot(KitSlot* slot, bool filled) {
  if (!slot) return;
  if (filled) {
    slot->SetTransparancy(1);
  } else if (engine::Image* picture = slot->image.Get()) {
    picture->color = kClear;
  }
  // ReleaseImage and OnExitTarget read this flag to leave a filled slot's picture alone.
  slot->isAssembled = filled;
  slot->SetLine(filled);
}

// With currentNum at 3, slots 0 and 1 stay filled, slot 2 is emptied and part 2 becomes the active
// one. At 0 nothing happens.
void KitManager::KitUndo() {
  if (currentNum > 0) SetKitArrange(currentNum - 1);
}

// Rebuilds the whole board for num placed parts without raising OnFinishModuleAssemble, even when
// num equals the slot count. Slots are gathered in Start, so an earlier call changes no slot.
void KitManager::SetKitArrange(int num) {
  currentNum = num;
  for (int i = 0; i < SlotCount(); ++i) SetSlot(SlotAt(i), i < num);
  if (KitDraggableManager* list = KitDraggableManager::Instance()) list->SetInteractable(currentNum);
}

void KitManager::RotateCircuit() { transform()->Rotate(engine::Vector3{0, 0, 1}, -90); }

// Does not check the turn itself; OnDropTarget does that first. currentNum must rise before
// SetInteractable so that the next part is enabled. With 4 slots, the drop on slot 3 makes it 4
// and raises the finish event.
void KitManager::FillCurrent(KitSlot* slot) {
  SetSlot(slot, true);
  ++currentNum;
  if (KitDraggableManager* list = KitDraggableManager::Instance()) list->SetInteractable(currentNum);
  if (currentNum == SlotCount()) OnFinishModuleAssemble.Invoke();
}

// ---- KitDraggableManager ----

void KitDraggableManager::Awake() { registry_.Register(this); }

void KitDraggableManager::Start() { SetKitNum(); }

// The flag, rather than an empty check, keeps a list without parts from being searched on every
// call. Parts added after the first call are not picked up.
const std::vector<engine::Ref<KitDraggable>>& KitDraggableManager::Kits() {
  if (!gathered_) {
    gathered_ = true;
    for (KitDraggable* kit : GetComponentsInChildren<KitDraggable>(true)) kits.emplace_back(kit);
  }
  return kits;
}

void KitDraggableManager::SetKitNum() {
  const auto& parts = Kits();
  for (size_t i = 0; i < parts.size(); ++i)
    if (KitDraggable* kit = parts[i].Get()) kit->kitNum = static_cast<int>(i);
  // A count of 0 is passed over, since the manager's Start may not have gathered its slots yet.
  KitManager* manager = KitManager::Instance();
  if (manager && manager->SlotCount() > 0 && manager->SlotCount() != static_cast<int>(parts.size()))
    engine::Log::Warning("The kit has " + std::to_string(parts.size()) + " parts for " +
                         std::to_string(manager->SlotCount()) + " slots; only the shorter count is assembled");
}

// Enables one part and disables the others. An index past the last part disables them all, as
// happens once every part is placed.
void KitDraggableManager::SetInteractable(int index) {
  const auto& parts = Kits();
  for (size_t i = 0; i < parts.size(); ++i) {
    KitDraggable* kit = parts[i].Get();
    if (!kit) continue;
    if (DesignSystem::CustomButton* button = kit->Button()) button->SetInteractable(static_cast<int>(i) == index);
  }
}

// ---- KitDraggable ----

KitSlot* KitDraggable::OwnSlot() const {
  KitManager* manager = KitManager::Instance();
  return manager ? manager->SlotAt(kitNum) : nullptr;
}

// The null test on slot is needed because OwnSlot can also be null, and two nulls would compare
// equal.
bool KitDraggable::IsMyTurnAt(const KitSlot* slot) const {
  KitManager* manager = KitManager::Instance();
  return manager && slot && slot == OwnSlot() && manager->currentNum == kitNum;
}

engine::ScrollRect* KitDraggable::ScrollRectParent() {
  if (!scrollRectParent_) scrollRectParent_ = GetComponentInParent<engine::ScrollRect>();
  return scrollRectParent_.Get();
}

// Only the address of the event is kept, and Update reads it when the press time is up, so it must
// stay alive for as long as isPointerDown is set.
void KitDraggable::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  timer.Reset();
  pressEvent_ = &eventData;
  pressFrame_ = engine::Time::frameCount();
  scrolling_ = false;
}

void KitDraggable::CancelPress() {
  isPointerDown = false;
  timer.Reset();
}

// Leaving the part before the lift ends the press. After the lift the finger has to leave it to
// reach the slot.
void KitDraggable::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  if (!isImageCreated) CancelPress();
}

// Releasing here also covers a lift that never became a drag.
void KitDraggable::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  CancelPress();
  ReleaseImage();
}

void KitDraggable::Update() {
  if (!isPointerDown) return;
  // The press frame's own time passed before the press.
  if (engine::Time::frameCount() == pressFrame_) return;
  timer.Update(engine::Time::deltaTime());
  if (!timer.IsTimeout() || !pressEvent_) return;
  // The press ends whether or not the lift worked, so a part without a slot is tried once per
  // press and gives no vibration.
  CreateDraggingImage(*pressEvent_);
  isPointerDown = false;
  timer.Reset();
  if (isImageCreated) engine::Vibration::Vibrate(LIFT_VIBRATION_MS);
}

void KitDraggable::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isImageCreated) return;
  scrolling_ = true;
  if (engine::ScrollRect* list = ScrollRectParent()) list->OnBeginDrag(eventData);
}

void KitDraggable::OnDrag(engine::PointerEventData& eventData) {
  if (isImageCreated) {
    UpdateDraggingImagePos(eventData);
    return;
  }
  // The limit applies to one event's vertical movement: 5 or -5 pixels cancels the press, while 3
  // scrolls the list and can still turn into a lift.
  if (std::fabs(eventData.delta.y) > SCROLL_CANCEL_PIXELS) CancelPress();
  if (!scrolling_) return;
  if (engine::ScrollRect* list = ScrollRectParent()) list->OnDrag(eventData);
}

void KitDraggable::OnEndDrag(engine::PointerEventData& eventData) {
  ReleaseImage();
  scrolling_ = false;
  // The list is told even after a lift, because a drag may have begun as a scroll and the list
  // would otherwise never see its end.
  if (engine::ScrollRect* list = ScrollRectParent()) list->OnEndDrag(eventData);
}

void KitDraggable::CreateDraggingImage(engine::PointerEventData& eventData) {
  if (engine::Image* earlier = draggingImage.Get()) engine::Object::Destroy(earlier->gameObject());
  draggingImage.Reset();
  KitManager* manager = KitManager::Instance();
  KitSlot* slot = OwnSlot();
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  // Under the outermost canvas the copy is no longer a child of the scrolling list and can move
  // across the board.
  if (canvas && canvas->rootCanvas()) canvas = canvas->rootCanvas();
  if (!manager || !slot || !canvas) {
    engine::Log::Warning(gameObject()->name + ": part " + std::to_string(kitNum) + " has no slot to lift");
    return;
  }
  engine::GameObject* copy = engine::Instantiate(slot->gameObject(), canvas->transform());
  // The copy is a picture only.
  if (KitSlot* copiedSlot = copy->GetComponent<KitSlot>()) engine::Object::Destroy(copiedSlot);
  copy->name = slot->gameObject()->name + " (Lifted)";
  copy->transform()->SetAsLastSibling();
  // The copy leaves the board's hierarchy, so it takes over the board's scale and rotation to
  // match the board after RotateCircuit. The x scale serves all three axes.
  const float scale = manager->transform()->localScale().x;
  copy->transform()->SetLocalScale({scale, scale, scale});
  copy->transform()->SetRotation(manager->transform()->rotation());
  auto* group = copy->GetComponent<engine::CanvasGroup>();
  if (!group) group = copy->AddComponent<engine::CanvasGroup>();
  // The copy lies under the finger, so it must let hits through or the slot beneath would get no
  // enter or drop. The group covers the copy's children as well.
  group->blocksRaycasts = false;
  draggingImage = copy->GetComponent<engine::Image>();
  if (engine::Image* picture = draggingImage.Get()) {
    // Set directly, since the slot it was copied from is usually clear, and so that a stand module
    // is visible while carried.
    picture->color = engine::Color::white;
    picture->raycastTarget = false;
  }
  canvasRectTransform = dynamic_cast<engine::RectTransform*>(copy->transform());
  isImageCreated = true;

  // Only the part's own slot starts to take hits. The ghost and marker appear only on its turn, so
  // lifting an already placed part leaves its slot's look unchanged.
  slot->SetRaycastTarget(true);
  if (manager->currentNum == kitNum) {
    slot->SetTransparancy(GHOST_ALPHA);
    slot->SetRange(true);
  }
  manager->draggingKit = this;
  // Places the picture at once, before the first drag event arrives.
  UpdateDraggingImagePos(eventData);
}

void KitDraggable::UpdateDraggingImagePos(engine::PointerEventData& eventData) {
  engine::RectTransform* lifted = canvasRectTransform.Get();
  if (!lifted) return;
  const std::optional<engine::Vector3> at = engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(
      lifted, eventData.position + draggingOffset, eventData.pressEventCamera.Get());
  // When the screen point cannot be projected, the picture stays where it was.
  if (at) lifted->SetPosition(*at);
}

void KitDraggable::OnEnterTarget(KitSlot* slot) {
  if (IsMyTurnAt(slot)) slot->SetTransparancy(GHOST_OVER_ALPHA);
}

void KitDraggable::OnExitTarget(KitSlot* slot) {
  if (IsMyTurnAt(slot) && !slot->isAssembled) slot->SetTransparancy(GHOST_ALPHA);
}

// Part 2 dropped while currentNum is 1 changes nothing. The lifted picture is not consulted, so
// the drop counts even if OnPointerUp has already removed it.
void KitDraggable::OnDropTarget(KitSlot* slot) {
  if (!IsMyTurnAt(slot)) return;
  if (KitManager* manager = KitManager::Instance()) manager->FillCurrent(slot);
}

// Both OnPointerUp and OnEndDrag call this, and the first test turns the second call into a no-op.
void KitDraggable::ReleaseImage() {
  if (!isImageCreated && !draggingImage) return;
  if (engine::Image* lifted = draggingImage.Get()) engine::Object::Destroy(lifted->gameObject());
  draggingImage.Reset();
  canvasRectTransform.Reset();
  isImageCreated = false;
  KitSlot* slot = OwnSlot();
  if (!slot) return;
  slot->SetRaycastTarget(false);
  KitManager* manager = KitManager::Instance();
  // A slot still empty on its turn loses its ghost and marker; a filled one keeps its picture.
  if (!slot->isAssembled && manager && manager->currentNum == kitNum) {
    slot->SetTransparancy(0);
    slot->SetRange(false);
  }
}

}  // namespace KIVO
