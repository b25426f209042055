// The components that show the steps of a coding mission's tutorial script and tell it, through
// PlayNextTutorial (set by the page), that the learner did what a step asked: the pointer, the
// speech bubble, the module highlights on the board, and the hints at the page's coding and serial
// monitor buttons. They never call their screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Transform.h"
#include "platform/device/render/Renderer.h"
#include "platform/templates/Fields.h"
#include "platform/tween/Tween.h"

namespace LearningCourse::Common {

// The pointer's endless loop on rect from its anchored position now (stored in startPos): out by
// animationPos in 0.8 s, hold 0.3 s, back in 0.8 s, hold 0.3 s.
engine::Sequence PlayPointerAnimation(engine::RectTransform* rect, engine::Vector2 animationPos, engine::Vector2& startPos);

// The same loop, started when its object first becomes active.
class PointerAnimation : public engine::Behaviour, public engine::Serializable {
 public:
  engine::Ref<engine::RectTransform> rtr_pointer;
  engine::Vector2 animationPos;
  engine::Vector2 startPos;

  void Start() override;
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace LearningCourse::Common

namespace LearningCourse::Tutorials {

class Tutorial : public engine::Behaviour, public engine::Serializable {
 public:
  std::function<void()> PlayNextTutorial;

  // Binds the controls of a modal tutorial; twice binds twice.
  virtual void Initialized() {}
  void Fields(engine::FieldVisitor&) override {}

 protected:
  void Next() const {
    if (PlayNextTutorial) PlayNextTutorial();
  }
};

class PointerTutorial : public Tutorial {
 public:
  engine::Ref<engine::GameObject> gmo_pointerGroup;
  engine::Ref<engine::Transform> tr_pointer;
  engine::Ref<engine::RectTransform> rtr_pointer;
  engine::Vector2 animationPos;
  engine::Vector2 startPos;
  engine::Vector3 OFFSET{0, 250, 0};

  // Placed once at the target's screen point + OFFSET; without a target or a main camera nothing shows.
  void StartTutorial(engine::Transform* target);
  // Hides the pointer; its loop keeps running.
  void EndTutorial();

  void Fields(engine::FieldVisitor& v) override;
};

class SpeechBubbleTutorial : public Tutorial {
 public:
  engine::Ref<engine::GameObject> gmo_sppechBubbleGroup;
  engine::Ref<engine::GameObject> gmo_upTail;
  engine::Ref<engine::GameObject> gmo_downTail;
  engine::Ref<engine::Transform> tr_sppechBubble;
  engine::Ref<KIVO::Typography> txt_message;
  engine::Ref<DesignSystem::CustomButton> btn_endTutorial;
  bool isUp = true;
  engine::Vector3 OFFSET{0, 332, 0};

  // Above the target's screen point (isUp) or below it, with the matching tail and the localised
  // text; without a target or a main camera nothing shows.
  void StartTutorial(engine::Transform* target, const std::string& textKey, bool up);
  void ShowEndButton();
  void HideEndButton();
  void HideTutorial();
  // Hides the bubble and ends the step.
  void EndTutorial();

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override;
};

// Outlines one group of the board's modules at a time and ends the step on a tap on an outlined one.
class ModuleHighlightTutorial : public Tutorial {
 public:
  struct HighlightsInfo {
    int StartIndex = 0;
    int Count = 0;
    void Fields(engine::FieldVisitor& v) {
      v.Field("StartIndex", StartIndex);
      v.Field("Count", Count);
    }
  };

  int currentStep = 0;
  std::vector<engine::Ref<engine::Outline>> highlights;
  std::vector<HighlightsInfo> highlightsInfos;
  bool canNextTutorial = false;

  // Outlines group currentStep; without such a group nothing happens.
  void OnHighlights();
  // The object of group currentStep the pointer and bubble aim at (its first entry); none without a
  // group or an entry there.
  engine::Transform* GetTargetTransform();
  // Switches the entries off (those that exist) and moves to the next group, never past the last.
  void OffHighlights(int startIndex, int count);

  void Update() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void SetHighlights(int startIndex, int count, bool enabled);
  const HighlightsInfo* CurrentGroup() const;
};

// A hint drawn over one of the page's buttons: its own button only ends the step.
class ButtonHintTutorial : public Tutorial {
 public:
  void StartTutorial();
  void EndTutorial();
  void Awake() override;

 protected:
  virtual engine::GameObject* Group() const = 0;
  virtual DesignSystem::CustomButton* HintButton() const = 0;
};

class CodingIconButtonTutorial : public ButtonHintTutorial {
 public:
  engine::Ref<engine::GameObject> gmo_codingIconGroup;
  engine::Ref<DesignSystem::CustomButton> btn_codingIcon;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::GameObject* Group() const override { return gmo_codingIconGroup.Get(); }
  DesignSystem::CustomButton* HintButton() const override { return btn_codingIcon.Get(); }
};

class SerialMonitorTutorial : public ButtonHintTutorial {
 public:
  engine::Ref<engine::GameObject> gmo_serialGroup;
  engine::Ref<DesignSystem::CustomButton> btn_serialMonitor;
  void Fields(engine::FieldVisitor& v) override;

 protected:
  engine::GameObject* Group() const override { return gmo_serialGroup.Get(); }
  DesignSystem::CustomButton* HintButton() const override { return btn_serialMonitor.Get(); }
};

class FirstSimulationTutorial : public Tutorial {};

}  // namespace LearningCourse::Tutorials
