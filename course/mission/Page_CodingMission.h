// The coding mission page PAGE_CODING_MISSION: the mission title, the learning-objectives popup and its
// bubble, the mission-state marks, the serial, coding and back buttons, the sound popup, the
// first-time hints and the dimmed background of the tutorial modals. The widgets come from the
// template; the page binds their events to its actions and sizes the popup and bubble to their texts.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/widgets/Toggle.h"

namespace LearningCourse {

class Page_CodingMission : public KIVO::Frame {
 public:
  static constexpr const char* CODING_EDITOR_FIRST_TUTORIAL_KEY = "CodingEditorFirstTutorialDone";

  std::function<void()> OnClickBack;
  std::function<void()> OnClickSerialMonitor;
  std::function<void()> OnClickCoding;
  std::function<void()> OnClickOk;
  std::function<void()> OnClickCloseSoundInfoPopup;
  std::function<void()> OnClickCloseLearningCourseFirstTutorial;
  std::function<void(bool)> OnClickToggleCircuit;

  engine::Ref<engine::Transform> tr_modals;
  engine::Ref<DesignSystem::CustomButton> btn_simulationBack;
  engine::Ref<DesignSystem::CustomButton> btn_serialMonitor;
  engine::Ref<DesignSystem::CustomButton> btn_coding;
  engine::Ref<DesignSystem::CustomButton> btn_codingBubble;
  engine::Ref<DesignSystem::CustomButton> btn_ok;
  engine::Ref<DesignSystem::CustomButton> btn_closeSoundInfoPopup;
  engine::Ref<DesignSystem::CustomButton> btn_closeLearningCourseFirstTutorial;
  engine::Ref<DesignSystem::CustomButton> btn_closeCodingEditorFirstTutorial;
  engine::Ref<DesignSystem::CustomButton> btn_closeBackButtonFirstTutorial;
  engine::Ref<engine::GameObject> gmo_codingBubble;
  engine::Ref<engine::GameObject> gmo_before;
  engine::Ref<engine::GameObject> gmo_after;
  engine::Ref<engine::GameObject> gmo_learningObjectivesPopup;
  engine::Ref<engine::GameObject> gmo_soundInfoPopup;
  engine::Ref<engine::GameObject> gmo_toggle;
  engine::Ref<engine::GameObject> gmo_learningCourseFirstTutorial;
  engine::Ref<engine::GameObject> gmo_codingEditorFirstTutorial;
  engine::Ref<engine::GameObject> gmo_backButtonFirstTutorial;
  engine::Ref<engine::GameObject> gmo_modalBackground;
  engine::Ref<engine::RectTransform> rtr_learningObjectives;
  engine::Ref<engine::RectTransform> rtr_learningObjectivesTextArea;
  engine::Ref<engine::RectTransform> rtr_codingBubble;
  engine::Ref<KIVO::Typography> txt_pageTitle;
  engine::Ref<KIVO::Typography> txt_codingBubble;
  engine::Ref<KIVO::Typography> txt_learningObjectives;
  engine::Ref<engine::Toggle> toggle_circuit;
  bool isActiveCodingBubble = false;
  int UI_PADDING = 366;
  int TEXT_AREA_PADDING = 50;

  engine::Transform* Tr_modals() const { return tr_modals.Get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;

  void SetMissionState(bool isComplete);
  void SetActiveSerialMonitorButton(bool active);
  void SetActiveLearningCourseFirstTutorial(bool active);
  void SetActiveBackButtonFirstTutorial(bool active);
  void SetActiveSoundInfoPopup(bool active);
  void SetActiveModalBackground(bool active);
  void SetTextPageTitle(const std::string& key);
  // Both the popup's and the bubble's text, then the popup sized to it.
  void SetTextLearningObjectives(const std::string& key);
  void HideLearningObjectivesPopup();
  void ShowToggleCircuit();
  void CloseCodingEditorFirstTutorial();
  void CloseBackButtonFirstTutorial();
  void SetActiveCodingBubble();
  // Text area = text height + TEXT_AREA_PADDING, popup = text area + UI_PADDING, after a layout pass.
  void SetTextLengthPopup();
};

}  // namespace LearningCourse
