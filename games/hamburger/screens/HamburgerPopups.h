// The hamburger game's popups: the clear popup POPUP_HAMBURGER_CLEAR (key 81: score, count, home and
// replay) and the tutorial popup POPUP_HAMBURGER_TUTORIAL (key 82: steps shown one at a time, skip),
// with the three kinds of tutorial step.
#pragma once

#include <functional>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/layout/DragHandlers.h"
#include "platform/core/events/Event.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/events/EventData.h"
#include "platform/ui/text/Text.h"

namespace KIVO {

// Declared for the clear popup's options; the popup takes an argument array instead.
struct HamburgerClearPopupOption {
  int customerCount = 0, combo = 0, score = 0;
  std::function<void()> homeButtonDelegate, replayButtonDelegate;
};

// Shows the result and offers two ways on. The texts and buttons arrive through Fields, the
// actions through the controller.
class Popup_HamburgerClear : public Frame {
 public:
  // What the buttons run: close the popup, then call the matching delegate below.
  std::function<void()> OnClickHome, OnClickReplay;
  // The game's own actions, set on opening; either may be empty.
  std::function<void()> HomeDelegate, ReplayDelegate;
  engine::Ref<engine::Text> text_score, text_hamburgerCount;
  engine::Ref<DesignSystem::CustomButton> button_replay, button_home;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_HamburgerClear : public Controller {
 public:
  // Null when the frame is missing or of another type, so callers test it.
  Popup_HamburgerClear* popup() const { return dynamic_cast<Popup_HamburgerClear*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

// One tutorial step. Subclasses decide when the task is done and raise onCleared; showing and
// hiding the step is the controller's work.
class TutorialUnit : public engine::Behaviour, public engine::Serializable {
 public:
  using TutorialClearEvent = engine::Event<>;
  // Carries no arguments, so a listener is not told which unit was cleared.
  TutorialClearEvent onCleared;
  void Fields(engine::FieldVisitor&) override {}
};

class ClickTutorialUnit : public TutorialUnit {
 public:
  engine::Ref<DesignSystem::CustomButton> button_target;
  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("button_target", button_target); }
};

class DragTutorialUnit : public TutorialUnit {
 public:
  engine::Ref<SimpleDraggableButton> dragableButton_target;
  engine::Ref<engine::GameObject> dragArea;
  engine::Ref<engine::Canvas> canvas;
  // Kept for the raycast on release; just its position is rewritten each time.
  engine::PointerEventData pointerEventData;
  engine::Vector3 originalPosition;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
  // The release: cleared over dragArea, otherwise the button goes back.
  void OnEndDrag();
};

class ExplainTutorialUnit : public TutorialUnit {
 public:
  engine::Ref<engine::GameObject> background;
  std::vector<engine::Ref<engine::GameObject>> explains;
  // Index of the text on show. It reaches the size of explains when the step is cleared.
  int explainIndex = 0;

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
  void OnClickBackground();
};

// Has no Fields of its own: Initialize looks up the skip button by its path, so renaming "Window"
// or "Button_Skip" in the layout leaves the button unbound.
class Popup_HamburgerTutorial : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_skip;
  std::function<void()> OnClickSkip;
  void Initialize() override;
};

// Serializable, unlike the clear popup's controller, because its list of steps is read through
// Fields.
class Controller_HamburgerTutorial : public Controller, public engine::Serializable {
 public:
  // Shown in list order, one at a time.
  std::vector<engine::Ref<TutorialUnit>> tutorialUnits;
  // Position of the current step; reaching the list's size closes the popup.
  int tutorialIndex = 0;
  std::function<void()> onTutorialDone;

  Popup_HamburgerTutorial* popup() const { return dynamic_cast<Popup_HamburgerTutorial*>(GetFrame()); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void ShowNextTutorial();
  void OnClickSkip();
  void Fields(engine::FieldVisitor& v) override { v.Field("tutorialUnits", tutorialUnits); }
};

}  // namespace KIVO
