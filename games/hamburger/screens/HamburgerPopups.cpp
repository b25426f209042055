/*
 * Runs the clear popup and the step-by-step tutorial. In both, the view holds callbacks that its
 * controller fills, and the clear popup closes before it runs the game's choice. In the tutorial
 * each unit raises onCleared when its task is done, and the controller listens to all units, hides
 * the current one and shows the next. Finishing, skipping and an empty tutorial all close the
 * frame, and OnClose tells the game.
 */
#include "games/hamburger/screens/HamburgerPopups.h"

#include <exception>

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/ui/events/EventSystem.h"
#include "platform/ui/events/Input.h"

namespace KIVO {

using Action = std::function<void()>;

// ---- clear popup ----

void Popup_HamburgerClear::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("text_score", text_score);
  v.Field("text_hamburgerCount", text_hamburgerCount);
  v.Field("button_replay", button_replay);
  v.Field("button_home", button_home);
}

void Popup_HamburgerClear::Initialize() {
  BindClick(button_home.Get(), this, &Popup_HamburgerClear::OnClickHome);
  BindClick(button_replay.Get(), this, &Popup_HamburgerClear::OnClickReplay);
}

void Controller_HamburgerClear::Initialize() {
  Popup_HamburgerClear* view = popup();
  if (!view) return;
  engine::Ref<Popup_HamburgerClear> ref(view);
  // Takes a pointer to the member instead of its value, so the delegate is read at click time and
  // the one stored by OnOpen is used.
  auto closeThen = [ref](Action Popup_HamburgerClear::*delegate) {
    return [ref, delegate] {
      // Copied out before the frame closes, since the view may not survive the close.
      Action then = ref ? ref.Get()->*delegate : nullptr;
      UIManager::Instance()->CloseFrame(false);
      if (then) then();
    };
  };
  view->OnClickHome = closeThen(&Popup_HamburgerClear::HomeDelegate);
  view->OnClickReplay = closeThen(&Popup_HamburgerClear::ReplayDelegate);
}

// Arguments by position: score text, hamburger count text, home action, replay action. A missing
// text becomes empty, and a missing action leaves a button that just closes the popup.
void Controller_HamburgerClear::OnOpen(const engine::Args& objects) {
  Popup_HamburgerClear* view = popup();
  if (!view) return;
  if (view->text_score) view->text_score->text = ArgOf<std::string>(objects, 0).value_or("");
  if (view->text_hamburgerCount) view->text_hamburgerCount->text = ArgOf<std::string>(objects, 1).value_or("");
  view->HomeDelegate = ArgOf<Action>(objects, 2).value_or(nullptr);
  view->ReplayDelegate = ArgOf<Action>(objects, 3).value_or(nullptr);
}

// ---- tutorial units ----

void ClickTutorialUnit::Awake() {
  // Without a target this step does not raise onCleared itself; the player can still leave through
  // skip.
  if (!button_target) return;
  engine::Ref<ClickTutorialUnit> self(this);
  button_target->onClick.AddListener([self] {
    if (self) self->onCleared.Invoke();
  });
}

void DragTutorialUnit::Fields(engine::FieldVisitor& v) {
  v.Field("dragableButton_target", dragableButton_target);
  v.Field("dragArea", dragArea);
  v.Field("canvas", canvas);
}

void DragTutorialUnit::Awake() {
  if (!dragableButton_target) return;
  engine::Ref<DragTutorialUnit> self(this);
  dragableButton_target->onDrag.AddListener([self](engine::PointerEventData* eventData) {
    if (!self || !eventData || !self->dragableButton_target) return;
    self->dragableButton_target->transform()->SetPosition({eventData->position.x, eventData->position.y, 0});
  });
  dragableButton_target->onEndDrag.AddListener([self](engine::PointerEventData*) {
    if (self) self->OnEndDrag();
  });
  // World position at Awake, to which a failed drop returns the button.
  originalPosition = dragableButton_target->transform()->position();
}

// Decides the drop by a fresh raycast at the current pointer position, not by the event passed to
// the listener.
void DragTutorialUnit::OnEndDrag() {
  if (!dragableButton_target) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  pointerEventData.position = {pointer.x, pointer.y};
  std::vector<engine::RaycastResult> hits;
  // Without an event system the hit list stays empty and the button goes back.
  if (engine::EventSystem* events = engine::EventSystem::current()) events->RaycastAll(pointerEventData, hits);
  for (const engine::RaycastResult& hit : hits) {
    engine::GameObject* over = hit.gameObject.Get();
    if (!over || !dragArea) continue;
    // The hit may be a picture inside the area.
    for (engine::Transform* t = over->transform(); t; t = t->parent()) {
      // Climbs from the hit towards the root. For a picture inside dragArea the first pass fails
      // and the next, on its parent, matches. A successful drop leaves the button where it was
      // released.
      if (t->gameObject() == dragArea.Get()) {
        onCleared.Invoke();
        return;
      }
      // Tested after the match, so a dragArea that is the canvas object itself still counts. With
      // no canvas set the climb goes on to the root.
      if (canvas && t == canvas->transform()) break;
    }
  }
  dragableButton_target->transform()->SetPosition(originalPosition);
}

void ExplainTutorialUnit::Fields(engine::FieldVisitor& v) {
  v.Field("background", background);
  v.Field("explains", explains);
}

void ExplainTutorialUnit::Awake() {
  if (background) {
    // The button is added at run time, so the background needs none of its own beforehand.
    auto* button = background->AddComponent<DesignSystem::CustomButton>();
    engine::Ref<ExplainTutorialUnit> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnClickBackground();
    });
  }
  // Shows the first text but does not hide the others, which must therefore start inactive.
  if (!explains.empty() && explains[0]) explains[0]->SetActive(true);
}

// With three texts, the first two clicks show texts 1 and 2, and the third hides text 2, moves the
// index to 3 and clears the step. With no texts the first click clears it.
void ExplainTutorialUnit::OnClickBackground() {
  if (explainIndex < static_cast<int>(explains.size()) && explains[explainIndex]) explains[explainIndex]->SetActive(false);
  ++explainIndex;
  if (explainIndex < static_cast<int>(explains.size())) {
    if (explains[explainIndex]) explains[explainIndex]->SetActive(true);
  } else {
    onCleared.Invoke();
  }
}

// ---- tutorial popup ----

void Popup_HamburgerTutorial::Initialize() {
  if (engine::Transform* skip = transform()->Find("Window/Button_Skip"))
    button_skip = engine::Ref<DesignSystem::CustomButton>(skip->gameObject()->GetComponent<DesignSystem::CustomButton>());
  BindClick(button_skip.Get(), this, &Popup_HamburgerTutorial::OnClickSkip);
}

void Controller_HamburgerTutorial::Initialize() {
  if (Popup_HamburgerTutorial* view = popup()) {
    engine::Ref<Controller_HamburgerTutorial> self(this);
    view->OnClickSkip = [self] {
      if (self) self->OnClickSkip();
    };
  }
}

void Controller_HamburgerTutorial::OnOpen(const engine::Args& objects) {
  // Stored before the empty check, because the close in that branch already relies on it.
  onTutorialDone = objects.Get<Action>(0).value_or(nullptr);
  if (tutorialUnits.empty()) {
    // Nothing to show: the popup ends at once and the game still hears of it.
    UIManager::Instance()->CloseFrame(false);
    return;
  }
  if (tutorialIndex < static_cast<int>(tutorialUnits.size()) && tutorialUnits[tutorialIndex])
    tutorialUnits[tutorialIndex]->gameObject()->SetActive(true);
  engine::Ref<Controller_HamburgerTutorial> self(this);
  for (const auto& unit : tutorialUnits)
    if (unit)
      unit->onCleared.AddListener([self] {
        if (self) self->ShowNextTutorial();
      });
}

// Hides the old unit before the index moves. With two units, the first clear goes from 0 to 1 and
// shows the second; the next makes the index 2 and closes the popup.
void Controller_HamburgerTutorial::ShowNextTutorial() {
  if (tutorialIndex < static_cast<int>(tutorialUnits.size()) && tutorialUnits[tutorialIndex])
    tutorialUnits[tutorialIndex]->gameObject()->SetActive(false);
  ++tutorialIndex;
  if (tutorialIndex < static_cast<int>(tutorialUnits.size())) {
    if (tutorialUnits[tutorialIndex]) tutorialUnits[tutorialIndex]->gameObject()->SetActive(true);
  } else {
    UIManager::Instance()->CloseFrame(false);
  }
}

// Takes the same way out as finishing, so the game's callback cannot tell a skip from a completed
// tutorial.
void Controller_HamburgerTutorial::OnClickSkip() { UIManager::Instance()->CloseFrame(false); }

void Controller_HamburgerTutorial::OnClose() {
  if (!onTutorialDone) return;
  // A standard exception from the game's callback is logged here, so it does not break off the
  // closing of the popup.
  try {
    onTutorialDone();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Hamburger tutorial callback: ") + e.what());
  }
}

}  // namespace KIVO
