/*
 * Walks through a list of steps, with currentStep as the one index that the tutorial and its
 * companion modules both follow. SetTutorial applies the current step in either direction, so
 * moving on means hiding, advancing and showing in that order; advancing first would hide the
 * wrong objects. A start gathers the modules and is refused once the stored preference exists, and
 * stopping writes that preference. Null references in the object lists are skipped.
 */
#include "course/mission/uiclick/UiClickTutorial.h"

#include "app/util/UtilMethod.h"
#include "platform/core/objects/Transform.h"
#include "platform/device/prefs/Prefs.h"

namespace LearningCourse {

namespace {

void SetAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
  for (const engine::Ref<engine::GameObject>& object : objects)
    if (object) object->SetActive(active);
}

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// The returned text becomes part of the stored preference key, so changing a string here would
// make a finished tutorial count as not done.
std::string UiClickTutorialKeyName(UI_CLICK_TUTORIAL_KEY key) {
  switch (key) {
    case UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_NONE: return "CODING_SIMULATION_NONE";
    case UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_INPUT_MODULE: return "CODING_SIMULATION_INPUT_MODULE";
    case UI_CLICK_TUTORIAL_KEY::CODING_SIMULATION_SERIAL_MONITOR: return "CODING_SIMULATION_SERIAL_MONITOR";
  }
  return "";
}

void UiClickTutorialModule::Fields(engine::FieldVisitor& v) {
  v.Field("tutorialKey", tutorialKey);
  v.Field("tutorialSteps", tutorialSteps);
}

void UiClickTutorialModule::SetTutorialModule(UI_CLICK_TUTORIAL_KEY key, int step, bool isActive) {
  if (key != tutorialKey) return;
  // The sign is tested before the cast, since a step of -1 would turn into a huge size_t index.
  if (step < 0 || step >= static_cast<int>(tutorialSteps.size())) return;
  SetAll(tutorialSteps[static_cast<size_t>(step)].TutorialObjects, isActive);
}

void UiClickTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("tutorialKey", tutorialKey);
  v.Field("txt_topGuide", txt_topGuide);
  v.Field("txt_bottomGuide", txt_bottomGuide);
  v.Field("gmo_topBubble", gmo_topBubble);
  v.Field("gmo_bottomBubble", gmo_bottomBubble);
  v.Field("tutorialSteps", tutorialSteps);
  v.Field("currentStep", currentStep);
}

std::string UiClickTutorial::PrefsKey() const { return UiClickTutorialKeyName(tutorialKey) + "TutorialIsDone"; }
// Only the key's presence counts, so a stored 0 would mean done as well.
bool UiClickTutorial::IsTutorialDone() const { return engine::Prefs::HasKey(PrefsKey()); }
void UiClickTutorial::SetTutorialDone() const { engine::Prefs::SetInt(PrefsKey(), 1); }

void UiClickTutorial::StartTutorial() {
  if (IsTutorialDone() || tutorialSteps.empty()) return;
  // Emptied first so that a second start, possible until the key is stored, does not collect the
  // modules twice.
  modules.clear();
  engine::Transform* parent = transform()->parent();
  // Without a grandparent the module list stays empty, yet the tutorial's own steps still show.
  engine::Transform* root = parent && parent->parent() ? parent->parent() : nullptr;
  if (root)
    for (UiClickTutorialModule* module : root->gameObject()->GetComponentsInChildren<UiClickTutorialModule>(true))
      modules.emplace_back(module);
  SetTutorial(true);
  isStarted = true;
}

void UiClickTutorial::NextTutorial() {
  // With four steps, index 3 gives 3 + 1 >= 4, and the call returns with the last step still
  // showing.
  if (!isStarted || currentStep + 1 >= static_cast<int>(tutorialSteps.size())) return;
  SetTutorial(false);
  ++currentStep;
  SetTutorial(true);
}

void UiClickTutorial::StopTutorial() {
  // Must come before the bubbles are hidden, because SetTutorial(false) turns the step's bubble on
  // again.
  SetTutorial(false);
  SetTutorialDone();
  Show(gmo_topBubble, false);
  Show(gmo_bottomBubble, false);
}

void UiClickTutorial::SetTutorial(bool isActive) {
  if (currentStep < 0 || currentStep >= static_cast<int>(tutorialSteps.size())) return;
  const TutorialList& step = tutorialSteps[static_cast<size_t>(currentStep)];
  if (step.TutorialObjects.empty()) return;
  SetAll(step.TutorialObjects, isActive);

  const bool top = step.BubblePosition == SPEECH_BUBBLE_POSITION::TOP;
  // NONE falls to the bottom label too, so its text is written there although both bubbles end up
  // hidden.
  KIVO::Typography* guide = top ? txt_topGuide.Get() : txt_bottomGuide.Get();
  if (guide) guide->text = KIVO::UtilMethod::GetLocalizedText(step.GuideText);
  Show(gmo_topBubble, top);
  Show(gmo_bottomBubble, step.BubblePosition == SPEECH_BUBBLE_POSITION::BOTTOM);

  if (step.OffsetSiblingIndex != 0)
    for (const engine::Ref<engine::GameObject>& object : step.SiblingObjects)
      if (object) object->transform()->SetSiblingIndex(object->transform()->GetSiblingIndex() + step.OffsetSiblingIndex);

  for (const engine::Ref<UiClickTutorialModule>& module : modules)
    if (module) module->SetTutorialModule(tutorialKey, currentStep, isActive);
}

}  // namespace LearningCourse
