/*
 * Slides a tray panel in and out, and turns drags on a tray card into drags of a part copy. A card
 * ignores the pointer until it is left of the tray's edge, then makes or wakes its copy and
 * forwards later events to it. On release it drops an accepted copy and hides itself, or keeps a
 * rejected one for the next drag.
 */
#include "makerspace/steps/cards/MakingAssemblyTray.h"

#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void MakingAssemblyTray::OnTray() {
  if (engine::RectTransform* panel = trayPanel.Get()) engine::tween::AnchorPosX(panel, 0, SLIDE_SECONDS);
}

void MakingAssemblyTray::OffTray() {
  if (engine::RectTransform* panel = trayPanel.Get())
    engine::tween::AnchorPosX(panel, panel->rect().width, SLIDE_SECONDS);
}

void MakingAssemblyTray::Fields(engine::FieldVisitor& v) { v.Field("trayPanel", trayPanel); }

void MakingAssemblyTrayCard::Awake() {
  const engine::RectTransform* panel = tray.Get();
  const float width = panel ? panel->rect().width : 0;
  // A 1920-px screen with a 300-px panel gives 1620; without a panel the threshold is the full
  // screen width.
  trayStartPointX = static_cast<int>(static_cast<float>(engine::Screen::width()) - width);
}

void MakingAssemblyTrayCard::OnDrag(engine::PointerEventData& eventData) {
  if (PartModeling* copy = partModeling.Get(); isDraggingModeling && copy) {
    copy->OnDrag(eventData);
    return;
  }
  PartModeling* part = partTemplate.Get();
  if (eventData.position.x >= static_cast<float>(trayStartPointX) || !part || part->targetPartModelings.empty()) return;
  PartModeling* copy = partModeling.Get();
  if (!copy) {
    engine::GameObject* object = engine::Instantiate(part->gameObject(), part->transform()->parent());
    copy = object->GetComponent<PartModeling>();
    copy->SaveOriginState();
    partModeling = copy;
  }
  copy->gameObject()->SetActive(true);
  // The card has no begin handler, so the first move past the threshold starts the copy's drag.
  copy->OnBeginDrag(eventData);
  copy->OnDrag(eventData);
  isDraggingModeling = true;
}

void MakingAssemblyTrayCard::OnEndDrag(engine::PointerEventData& eventData) {
  PartModeling* copy = partModeling.Get();
  if (!isDraggingModeling || !copy) return;
  copy->OnEndDrag(eventData);
  isDraggingModeling = false;
  // Already settled here: the copy sets isAssembled before its snap tween starts.
  if (copy->isAssembled) {
    partModeling = nullptr;
    gameObject()->SetActive(false);
  }
}

void MakingAssemblyTrayCard::Fields(engine::FieldVisitor& v) {
  v.Field("tray", tray);
  v.Field("partTemplate", partTemplate);
}

void TriggerModeling::OnBeginDrag(engine::PointerEventData&) {
  if (eventType == EVENT_TYPE::ON_DRAG) OnEventTriggered.Invoke();
}

void TriggerModeling::Fields(engine::FieldVisitor& v) {
  v.Field("eventType", eventType);
  v.Field("OnEventTriggered", OnEventTriggered);
}

}  // namespace KIVO
