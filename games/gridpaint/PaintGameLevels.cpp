// The level window: the buttons' looks, the list's bindings and the window's animation.
#include "games/gridpaint/PaintGameLevels.h"

#include <algorithm>

#include "app/util/GameObjectExtension.h"
#include "blocks/runner/CourseState.h"
#include "blocks/runner/widgets/Zones.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/tween/ToggleAnimation.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

namespace {
// Shows which levels can be played and lets the player pick one. The list controller gathers the
// buttons and their groups once, reads the saved progress each time it is enabled, and binds each
// button to its position in the list. A click sets the course's current unit and closes the
// window; the course's change event then empties the main block zone and recolours buttons and
// groups. The window container animates the panel and shows or hides the overlay, whose click also
// closes it.
void Paint(const engine::Ref<engine::Image>& image, engine::Color color) {
  if (engine::Image* shown = image.Get()) shown->color = color;
}
void Paint(const engine::Ref<engine::Text>& label, engine::Color color) {
  if (engine::Text* shown = label.Get()) shown->color = color;
}
}  // namespace

// ---- Unit ----

void Unit::SetHighlight(bool highlighted) {
  // Disabled wins over highlighted, so interactability has to be set before this is called, as
  // ChangeSessionUI does.
  const engine::Color color = !interactable() ? disabledColor : highlighted ? selectedColor : engine::Color::black;
  Paint(unitLabel, color);
  Paint(dotImage, color);
}

Session* Unit::IncludedSession() {
  // Looked up on first use and kept; when no session is found, the next call searches again.
  if (!cashedIncludedSession) cashedIncludedSession = GetComponentInParent<Session>();
  return cashedIncludedSession.Get();
}

void Unit::Fields(engine::FieldVisitor& v) {
  CustomButton::Fields(v);
  v.Field("dotImage", dotImage);
  v.Field("unitLabel", unitLabel);
  v.Field("selectedColor", selectedColor);
  v.Field("disabledColor", disabledColor);
}

// ---- Session ----

int Session::SessionIndex() const { return transform()->GetSiblingIndex(); }

void Session::SetActive(bool on) {
  Paint(sessionImage, on ? interactiveColor : disabledColor);
  Paint(sessionLabel, on ? engine::Color::black : disabledColor);
}

void Session::Fields(engine::FieldVisitor& v) {
  v.Field("sessionImage", sessionImage);
  v.Field("sessionLabel", sessionLabel);
  v.Field("interactiveColor", interactiveColor);
  v.Field("disabledColor", disabledColor);
}

// ---- SessionLevelController ----

void SessionLevelController::Awake() { _selectLevelContainer = GetComponentInParent<PaintGameSelectLevelContainer>(); }

void SessionLevelController::GatherOnce() {
  // A flag rather than a test for empty lists, so a list without buttons is not searched again at
  // each enabling. Buttons added later are not picked up.
  if (gathered_) return;
  gathered_ = true;
  for (Unit* unit : GetComponentsInChildren<Unit>(true)) cachedUnits.emplace_back(unit);
  for (Session* session : GetComponentsInChildren<Session>(true)) cachedSessions.emplace_back(session);
}

void SessionLevelController::OnEnable() {
  // Must come before the loop below, which binds one listener per gathered button.
  GatherOnce();
  engine::Ref<SessionLevelController> self(this);
  unitListener_ = CourseState::UnitChanged.AddListener([self](CourseState*, const UnitChangedEventArgs& e) {
    if (SessionLevelController* list = self.Get()) list->OnUnitChanged(e.CurrentUnitIndex);
  });
  LoadPaintGameData();
  buttonListeners_.clear();
  for (size_t i = 0; i < cachedUnits.size(); ++i) {
    Unit* unit = cachedUnits[i].Get();
    const int index = static_cast<int>(i);
    // A missing button still gets an entry, 0, so that buttonListeners_[i] belongs to
    // cachedUnits[i] when OnDisable removes them.
    buttonListeners_.push_back(unit ? unit->onClick.AddListener([self, index] {
      if (SessionLevelController* list = self.Get()) list->OnUnitSelect(index);
    })
                                    : 0);
  }
}

void SessionLevelController::OnDisable() {
  CourseState::UnitChanged.RemoveListener(unitListener_);
  unitListener_ = 0;
  // Both lengths are checked because the two lists are filled at different times: the buttons
  // once, the listener ids at each enabling.
  for (size_t i = 0; i < cachedUnits.size() && i < buttonListeners_.size(); ++i)
    if (Unit* unit = cachedUnits[i].Get()) unit->onClick.RemoveListener(buttonListeners_[i]);
  buttonListeners_.clear();
}

void SessionLevelController::LoadPaintGameData() {
  savedPaintGameData_.allLevelCount = 13;
  // With nothing stored the index is 0, which leaves just the first button open. The value is a
  // copy, so progress saved while the list is enabled shows after the next enabling.
  savedPaintGameData_.savedLevelIndex = engine::Prefs::GetInt(PaintGameData::LEVEL_PREFERENCE, 0);
}

void SessionLevelController::OnUnitSelect(int index) {
  CourseState* state = CourseState::Instance();
  // Choosing the current level again changes nothing and leaves the window open.
  if (!state || index == state->CurrentUnitIndex()) return;
  state->SetCurrentUnitIndex(index);
  if (PaintGameSelectLevelContainer* window = _selectLevelContainer.Get()) window->Close();
}

void SessionLevelController::OnUnitChanged(int index) {
  // The blocks belong to the level being left, so they go before the list shows the new one.
  if (MainBlockZone* zone = MainBlockZone::Instance()) zone->DeleteAllImmediately();
  ChangeSessionUI(index);
}

void SessionLevelController::ChangeSessionUI(int current) {
  const int saved = savedPaintGameData_.savedLevelIndex;
  for (size_t i = 0; i < cachedUnits.size(); ++i) {
    Unit* unit = cachedUnits[i].Get();
    if (!unit) continue;
    const int index = static_cast<int>(i);
    // With a saved index of 3, buttons 0 to 3 can be clicked. This comes before SetHighlight,
    // which reads it to pick the colour.
    unit->SetInteractable(index <= saved);
    unit->SetHighlight(index == current);
  }
  // A stored index past the last button counts as the last one; a negative one opens no group.
  int lastActiveGroup = -1;
  if (saved >= 0 && !cachedUnits.empty()) {
    // With 13 buttons, a saved index of 20 is cut to 12, which keeps the access inside the list.
    Unit* holder = cachedUnits[static_cast<size_t>(std::min<int>(saved, static_cast<int>(cachedUnits.size()) - 1))].Get();
    if (Session* group = holder ? holder->IncludedSession() : nullptr) lastActiveGroup = group->SessionIndex();
  }
  // Compares a place in the gathered list with a sibling index, so the groups must lie under their
  // parent in the same order, starting at 0. If the last open group is 2, groups 0, 1 and 2 are
  // shown active.
  for (size_t j = 0; j < cachedSessions.size(); ++j)
    if (Session* group = cachedSessions[j].Get()) group->SetActive(static_cast<int>(j) <= lastActiveGroup);
}

// ---- PaintGameSelectLevelContainer ----

void PaintGameSelectLevelContainer::Awake() {
  // The links go by path below this object, so renaming or moving one of these children in the
  // template breaks its link.
  GameObjectExtension::LinkComponent(transform(), "Button_Overlay", _Button_Overlay);
  GameObjectExtension::LinkComponent(transform(), "SelectLevelWindow", _EasyTween_Window);
  GameObjectExtension::LinkComponent(transform(), "SelectLevelWindow/ScrollRect_Levels/Content", _levelUIContorller);
  engine::Ref<PaintGameSelectLevelContainer> self(this);
  if (DesignSystem::CustomButton* overlay = _Button_Overlay.Get())
    overlay->onClick.AddListener([self] {
      if (PaintGameSelectLevelContainer* container = self.Get()) container->Close();
    });
  if (engine::ToggleAnimation* window = _EasyTween_Window.Get()) {
    engine::Ref<engine::ToggleAnimation> closing(window);
    // A closed window is gone, not only slid away: nothing of it stays on the screen.
    window->onClosed.AddListener([closing] {
      if (engine::ToggleAnimation* shut = closing.Get(); shut && !shut->IsOpen()) shut->gameObject()->SetActive(false);
    });
  }
}

void PaintGameSelectLevelContainer::OpenAnimationWindow() {
  engine::ToggleAnimation* window = _EasyTween_Window.Get();
  if (!window || window->IsOpen()) return;
  // The close listener switches the window object off, so it has to be switched on again before
  // the animation starts.
  window->gameObject()->SetActive(true);
  window->Open();
}

void PaintGameSelectLevelContainer::CloseAnimationWindow() {
  engine::ToggleAnimation* window = _EasyTween_Window.Get();
  // Only starts the animation; the onClosed listener bound in Awake switches the object off
  // afterwards.
  if (window && window->IsOpen()) window->Close();
}

void PaintGameSelectLevelContainer::Open() {
  OpenAnimationWindow();
  if (DesignSystem::CustomButton* overlay = _Button_Overlay.Get()) overlay->gameObject()->SetActive(true);
}

void PaintGameSelectLevelContainer::Close() {
  CloseAnimationWindow();
  // The overlay goes at once, without waiting for the window's animation to end.
  if (DesignSystem::CustomButton* overlay = _Button_Overlay.Get()) overlay->gameObject()->SetActive(false);
}

}  // namespace KIVO
