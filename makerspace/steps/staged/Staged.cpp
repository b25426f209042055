/*
 * Builds a model in stages by carrying pieces from cards to places on it. Holding a card makes a
 * piece that follows the finger and switches on the colliders of the places still unfilled; a drop
 * on one of them shows that place's body. Whether a body is active is the shared record of
 * progress: cards count the hidden ones, and the controller opens the next stage when the current
 * cards report nothing remaining. Places and the intermediate assembly reach the controller
 * through its shared instance, so it must be awake before a drop can advance the stage.
 */
#include "makerspace/steps/staged/Staged.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "makerspace/steps/viewing/Showcase.h"
#include "platform/core/device/Vibration.h"
#include "platform/core/loop/Time.h"
#include "platform/core/objects/Transform.h"
#include "platform/templates/Instantiate.h"
#include "platform/world/gestures/TouchService.h"

namespace KIVO {

namespace {
// The controllers alive, in creation order: the first one is the shared instance. Held by Ref, so one
// gone without its OnDestroy (a reset world) is never handed out.
std::vector<engine::Ref<AssemblyController>>& Controllers() {
  static std::vector<engine::Ref<AssemblyController>> controllers;
  return controllers;
}
void Prune() {
  auto& all = Controllers();
  all.erase(std::remove_if(all.begin(), all.end(), [](const engine::Ref<AssemblyController>& c) { return !c.Get(); }),
            all.end());
}
}  // namespace

// ---- the controller ----

AssemblyController* AssemblyController::Instance() {
  // Hands out the oldest controller still alive, so a second one takes over when the first goes.
  // Null when there is none, which callers check for.
  Prune();
  return Controllers().empty() ? nullptr : Controllers().front().Get();
}

void AssemblyController::Awake() {
  Prune();
  Controllers().emplace_back(this);
}

void AssemblyController::OnDestroy() {
  // Removes its own entry by pointer as well, since its Ref may still resolve while it is being
  // destroyed.
  auto& all = Controllers();
  all.erase(std::remove_if(all.begin(), all.end(),
                           [this](const engine::Ref<AssemblyController>& c) { return !c.Get() || c.Get() == this; }),
            all.end());
}

void AssemblyController::Start() { UpdateInteractableParts(); }

const std::vector<engine::Ref<DraggableAssemblyPart>>& AssemblyController::cashedDraggableAssemblyParts() {
  // The search runs once, and the flag rather than an empty list records it, so a controller
  // without cards doesn't search again. Cards added later are not noticed.
  if (!cardsFound_) {
    cardsFound_ = true;
    for (DraggableAssemblyPart* card : GetComponentsInChildren<DraggableAssemblyPart>(true)) cards_.emplace_back(card);
  }
  return cards_;
}

std::vector<DraggableAssemblyPart*> AssemblyController::ActiveDraggableAssemblyParts() {
  std::vector<DraggableAssemblyPart*> active;
  for (const engine::Ref<DraggableAssemblyPart>& ref : cashedDraggableAssemblyParts())
    if (DraggableAssemblyPart* card = ref.Get(); card && card->assemblyIndex == currentAssemblyIndex)
      active.push_back(card);
  return active;
}

void AssemblyController::UpdateInteractableParts() {
  for (const engine::Ref<DraggableAssemblyPart>& ref : cashedDraggableAssemblyParts())
    if (DraggableAssemblyPart* card = ref.Get()) card->SetInteractable(card->assemblyIndex == currentAssemblyIndex);
  IntermediateAssemblyPart* intermediate = intermediateAssemblyPart.Get();
  // Once no place of the visible intermediate assembly has a hidden body, the loose pieces it was
  // built from are hidden.
  if (intermediate && !intermediate->IsRemainAllIntermediateAssemblyPart() &&
      intermediate->gameObject()->activeInHierarchy()) {
    for (const engine::Ref<engine::GameObject>& piece : intermediateAssemblyParts)
      if (engine::GameObject* p = piece.Get()) p->SetActive(false);
  }
}

void AssemblyController::OnPartDropped() {
  const std::vector<DraggableAssemblyPart*> open = ActiveDraggableAssemblyParts();
  // A stage ends when none of its cards has parts remaining. The index then moves by one, so the
  // cards' indices must run without gaps: with 0 and 2 alone, stage 1 would leave the cards
  // locked. Past the last stage no card matches and they are locked too.
  if (std::any_of(open.begin(), open.end(), [](DraggableAssemblyPart* c) { return c->IsRemainAssemblyPart(); })) return;
  ++currentAssemblyIndex;
  UpdateInteractableParts();
}

void AssemblyController::Fields(engine::FieldVisitor& v) {
  v.Field("intermediateAssemblyPart", intermediateAssemblyPart);
  v.Field("finalAssemblyPart", finalAssemblyPart);
  v.Field("intermediateAssemblyParts", intermediateAssemblyParts);
  v.Field("currentAssemblyIndex", currentAssemblyIndex);
}

// ---- the card ----

void DraggableAssemblyPart::Awake() {
  if (!cachedScrollView) cachedScrollView = GetComponentInParent<engine::ScrollRect>(true);
  if (!cachedRaycastImage)
    if (RotatableObject* turning = GetComponentInParent<RotatableObject>(true))
      cachedRaycastImage = turning->GetComponent<engine::Graphic>();
  // The flag pairs one Acquire with one Release, so a repeated Awake or OnDestroy can't upset the
  // service's holder count.
  if (!holdsTouchService_) {
    engine::TouchService::Acquire();
    holdsTouchService_ = true;
  }
}

void DraggableAssemblyPart::OnDestroy() {
  if (holdsTouchService_) engine::TouchService::Release();
  holdsTouchService_ = false;
  // The piece is instantiated without a parent, so it wouldn't go away together with the card.
  if (engine::GameObject* piece = draggingObject.Get()) engine::Object::Destroy(piece);
}

int DraggableAssemblyPart::RemainAssemblyPartCount() const {
  // Worked out from the bodies at each call, not stored: three places with one body shown give 2.
  // A place that is gone isn't counted.
  return static_cast<int>(std::count_if(targets.begin(), targets.end(), [](const engine::Ref<DroppableAssemblyPart>& t) {
    return t.Get() && t->IsBodyHidden();
  }));
}

engine::Text* DraggableAssemblyPart::CountText() const {
  // Prefers the text with the agreed name and falls back to one found among the children.
  if (engine::Transform* named = transform()->Find(COUNT_TEXT_NAME))
    if (engine::Text* text = named->gameObject()->GetComponent<engine::Text>()) return text;
  return GetComponentInChildren<engine::Text>(true);
}

void DraggableAssemblyPart::SetInteractable(bool value) {
  interactable = value;
  UpdateUI(false);
}

void DraggableAssemblyPart::UpdateUI(bool pressed) {
  const int remain = RemainAssemblyPartCount();
  // A card with a single place has no count to show. While pressed, the piece in hand is taken off
  // the number: 3 unfilled places show 2 and keep the colour, 1 shows 0 and greys the picture.
  // Releasing shows the real count again.
  const bool counted = targets.size() >= 2;
  engine::Text* text = counted ? CountText() : nullptr;
  engine::Graphic* picture = image.Get();
  if (pressed) {
    if (text) text->text = std::to_string(remain - 1);
    if ((!counted || remain - 1 < 1) && picture) picture->color = UnInteractableColor;
    return;
  }
  if (text) text->text = std::to_string(remain);
  if (picture) picture->color = interactable && remain > 0 ? InteractableColor : UnInteractableColor;
}

void DraggableAssemblyPart::Update() {
  // The press timer runs only while an interactable card is held down. When it runs out,
  // isObjectCreated turns drags from scrolling into carrying, and clearing isPointerDown keeps the
  // next frame from making a second piece.
  if (!isPointerDown || !interactable) return;
  timer.Update(engine::Time::deltaTime());
  if (!timer.IsTimeout()) return;
  ShowPiece();
  isObjectCreated = true;
  SetModelTurning(false);
  isPointerDown = false;
  timer.Reset();
  engine::Vibration::Vibrate(VIBRATION_MS);
}

void DraggableAssemblyPart::ShowPiece() {
  RemovePiece();
  if (!templateToDrag) return;
  engine::GameObject* piece = engine::Instantiate(*templateToDrag, nullptr);
  draggingObject = piece;
  if (!targets.empty())
    if (DroppableAssemblyPart* first = targets.front().Get())
      if (engine::GameObject* firstBody = first->body.Get()) {
        // Without a parent the piece's local scale is its world scale, so it takes the body's
        // lossyScale to look the same size as in the model.
        piece->transform()->SetRotation(firstBody->transform()->rotation());
        piece->transform()->SetLocalScale(firstBody->transform()->lossyScale());
      }
  SetBoundaries(true, true);
  UpdateUI(true);
  // Uses the latest stored position, which OnDrag keeps up to date, as the finger may have moved
  // since the press. draggingObject must be set by now, or nothing would be placed.
  PlacePiece(cashedPointerEvent.position);
}

void DraggableAssemblyPart::PlacePiece(engine::Vector2 p) {
  engine::GameObject* piece = draggingObject.Get();
  if (!cachedCamera) cachedCamera = engine::Camera::main();
  engine::Camera* camera = cachedCamera.Get();
  if (piece && camera) piece->transform()->SetPosition(camera->ScreenToWorldPoint(p.x, p.y, VIEW_DEPTH));
}

void DraggableAssemblyPart::RemovePiece() {
  if (engine::GameObject* piece = draggingObject.Get()) engine::Object::Destroy(piece);
  draggingObject = nullptr;
}

void DraggableAssemblyPart::SetBoundaries(bool onlyHidden, bool enabled) {
  for (const engine::Ref<DroppableAssemblyPart>& ref : targets) {
    DroppableAssemblyPart* place = ref.Get();
    // Showing a piece opens just the unfilled places (true, true); the release closes the filled
    // ones too (false, false).
    if (!place || (onlyHidden && !place->IsBodyHidden())) continue;
    if (engine::Collider* collider = place->boundary()) collider->SetEnabled(enabled);
  }
}

void DraggableAssemblyPart::SetModelTurning(bool on) {
  // While a piece is carried the model's picture is no raycast target, so the drag doesn't reach
  // it and turn the model.
  if (engine::Graphic* picture = cachedRaycastImage.Get()) picture->raycastTarget = on;
}

void DraggableAssemblyPart::CancelPress() {
  isPointerDown = false;
  timer.Reset();
}

void DraggableAssemblyPart::OnPointerDown(engine::PointerEventData& eventData) {
  isPointerDown = true;
  cashedPointerEvent = eventData;
}

// Ends a hold that hasn't produced a piece yet. With a piece out the press is already over, so
// leaving the card doesn't drop it.
void DraggableAssemblyPart::OnPointerExit(engine::PointerEventData&) { CancelPress(); }

void DraggableAssemblyPart::OnPointerUp(engine::PointerEventData&) {
  CancelPress();
  // A press too short to make a piece has nothing to undo.
  if (!isObjectCreated) return;
  RemovePiece();
  isObjectCreated = false;
  SetModelTurning(true);
  SetBoundaries(false, false);
  UpdateUI(false);
}

void DraggableAssemblyPart::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isObjectCreated) return;
  if (engine::ScrollRect* scroll = cachedScrollView.Get()) scroll->OnBeginDrag(eventData);
}

void DraggableAssemblyPart::OnDrag(engine::PointerEventData& eventData) {
  cashedPointerEvent.position = eventData.position;
  if (isObjectCreated) {
    PlacePiece(eventData.position);
    return;
  }
  if (engine::ScrollRect* scroll = cachedScrollView.Get()) scroll->OnDrag(eventData);
  // A vertical movement beyond the limit means the list is being scrolled, so the hold is given
  // up; a sideways one lets the timer run on.
  if (std::abs(eventData.delta.y) > SCROLL_CANCEL_PIXELS) CancelPress();
}

void DraggableAssemblyPart::OnEndDrag(engine::PointerEventData& eventData) {
  // Passed on even if a piece was carried, because the drag may have begun as a scroll before the
  // piece appeared, and the scroll view needs its end.
  if (engine::ScrollRect* scroll = cachedScrollView.Get()) scroll->OnEndDrag(eventData);
}

void DraggableAssemblyPart::Fields(engine::FieldVisitor& v) {
  v.Field("templateToDrag", templateToDrag);
  v.Field("targets", targets);
  v.Field("assemblyIndex", assemblyIndex);
  v.Field("image", image);
  v.Field("interactable", interactable);
}

// ---- the drop place ----

engine::Collider* DroppableAssemblyPart::boundary() {
  if (!boundary_) boundary_ = GetComponent<engine::Collider>();
  return boundary_.Get();
}

bool DroppableAssemblyPart::IsBodyHidden() const {
  // Looks at the body's own switch, so an inactive parent doesn't make a filled place count as
  // unfilled. A place without a body never counts.
  const engine::GameObject* b = body.Get();
  return b && !b->activeSelf();
}

void DroppableAssemblyPart::Awake() {
  // Closed until a card shows its piece, so a drag that merely scrolls finds no place to drop on.
  if (engine::Collider* collider = boundary()) collider->SetEnabled(false);
}

void DroppableAssemblyPart::OnPointerEnter(engine::PointerEventData& eventData) {
  if (!eventData.dragging) return;
  if (engine::GameObject* g = guide.Get()) g->SetActive(true);
}

void DroppableAssemblyPart::OnPointerExit(engine::PointerEventData&) {
  if (engine::GameObject* g = guide.Get()) g->SetActive(false);
}

void DroppableAssemblyPart::OnDrop(engine::PointerEventData& eventData) {
  engine::GameObject* dragged = eventData.pointerDrag.Get();
  DraggableAssemblyPart* card = dragged ? dragged->GetComponent<DraggableAssemblyPart>() : nullptr;
  // Only a card's drag onto one of its own places counts.
  if (!card || std::none_of(card->targets.begin(), card->targets.end(),
                            [this](const engine::Ref<DroppableAssemblyPart>& t) { return t.Get() == this; }))
    return;
  if (engine::GameObject* g = guide.Get()) g->SetActive(false);
  // Must come before the checks below, which count hidden bodies. With two places the first drop
  // shows 1 and keeps the card usable; the second shows 0 and locks it.
  if (engine::GameObject* b = body.Get()) b->SetActive(true);
  if (engine::Collider* collider = boundary()) collider->SetEnabled(false);
  if (!card->IsRemainAssemblyPart()) card->interactable = false;
  // The count after this drop: the release refreshed the card before the piece landed.
  card->UpdateUI(false);
  // Comes last, because the controller judges the stage by the bodies and may lock or open cards.
  if (AssemblyController* controller = AssemblyController::Instance()) controller->OnPartDropped();
}

void DroppableAssemblyPart::Fields(engine::FieldVisitor& v) {
  v.Field("body", body);
  v.Field("guide", guide);
}

// ---- the assemblies ----

const std::vector<engine::Ref<DroppableAssemblyPart>>& AssemblyPartGroup::cashedDroppableAssemblyParts() {
  if (!found_) {
    found_ = true;
    for (DroppableAssemblyPart* place : GetComponentsInChildren<DroppableAssemblyPart>()) places_.emplace_back(place);
  }
  return places_;
}

bool AssemblyPartGroup::IsRemainAllIntermediateAssemblyPart() {
  const auto& places = cashedDroppableAssemblyParts();
  // Despite its name, true as soon as one place has its body hidden; a group without places gives
  // false and so counts as complete.
  return std::any_of(places.begin(), places.end(),
                     [](const engine::Ref<DroppableAssemblyPart>& p) { return p.Get() && p->IsBodyHidden(); });
}

void IntermediateAssemblyPart::EndAnimate() {
  // Swaps the intermediate assembly for the final one. Without a controller or a final part it is
  // just hidden.
  gameObject()->SetActive(false);
  if (AssemblyController* controller = AssemblyController::Instance())
    if (FinalAssemblyPart* final = controller->finalAssemblyPart.Get()) final->gameObject()->SetActive(true);
}

void IntermediateAssemblyPart::Fields(engine::FieldVisitor& v) {
  v.Field("draggableAssemblyPartImage", draggableAssemblyPartImage);
}

}  // namespace KIVO

