// A walk through a screen's controls, one step at a time: each step shows its objects and a guide text
// in the top or bottom bubble, and may lift objects in the drawing order above a dimming layer.
// Companion modules elsewhere on the screen show their own objects for the same key and step. Once
// stopped, the tutorial never starts again on the device ("{key name}TutorialIsDone" = 1). The screen
// template binds StartTutorial, NextTutorial and StopTutorial to its own controls.
#pragma once

#include <string>
#include <vector>

#include "course/CourseEnum.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Fields.h"

namespace LearningCourse {

using UI_CLICK_TUTORIAL_KEY = KIVO::Enum::UI_CLICK_TUTORIAL_KEY;

// The member name of key; empty for a value outside the enumeration.
std::string UiClickTutorialKeyName(UI_CLICK_TUTORIAL_KEY key);

class UiClickTutorialModule : public engine::Behaviour, public engine::Serializable {
 public:
  struct TutorialList {
    std::vector<engine::Ref<engine::GameObject>> TutorialObjects;
    void Fields(engine::FieldVisitor& v) { v.Field("TutorialObjects", TutorialObjects); }
  };

  UI_CLICK_TUTORIAL_KEY tutorialKey = UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_NONE;
  std::vector<TutorialList> tutorialSteps;

  // Step step of this module shown or hidden, only for its own key and a step it has.
  void SetTutorialModule(UI_CLICK_TUTORIAL_KEY key, int step, bool isActive);

  void Fields(engine::FieldVisitor& v) override;
};

class UiClickTutorial : public engine::Behaviour, public engine::Serializable {
 public:
  using SPEECH_BUBBLE_POSITION = KIVO::Enum::SPEECH_BUBBLE_POSITION;

  struct TutorialList {
    std::string GuideText;
    SPEECH_BUBBLE_POSITION BubblePosition = SPEECH_BUBBLE_POSITION::NONE;
    std::vector<engine::Ref<engine::GameObject>> TutorialObjects;
    int OffsetSiblingIndex = 0;
    std::vector<engine::Ref<engine::GameObject>> SiblingObjects;
    void Fields(engine::FieldVisitor& v) {
      v.Field("GuideText", GuideText);
      v.Field("BubblePosition", BubblePosition);
      v.Field("TutorialObjects", TutorialObjects);
      v.Field("OffsetSiblingIndex", OffsetSiblingIndex);
      v.Field("SiblingObjects", SiblingObjects);
    }
  };

  UI_CLICK_TUTORIAL_KEY tutorialKey = UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_NONE;
  engine::Ref<KIVO::Typography> txt_topGuide;
  engine::Ref<KIVO::Typography> txt_bottomGuide;
  engine::Ref<engine::GameObject> gmo_topBubble;
  engine::Ref<engine::GameObject> gmo_bottomBubble;
  std::vector<TutorialList> tutorialSteps;
  int currentStep = 0;
  bool isStarted = false;
  std::vector<engine::Ref<UiClickTutorialModule>> modules;

  // The stored key: the key's member name followed by "TutorialIsDone".
  std::string PrefsKey() const;
  bool IsTutorialDone() const;
  void SetTutorialDone() const;

  // Nothing when the key is stored or there are no steps; else the modules of the grandparent's
  // tree (inactive ones too) are gathered and the first step shows.
  void StartTutorial();
  // Only once started, and not past the last step (StopTutorial ends the tutorial).
  void NextTutorial();
  // Hides the step and both bubbles and stores the key, started or not.
  void StopTutorial();
  // The current step shown or hidden; the sibling offset is added either way.
  void SetTutorial(bool isActive);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse
