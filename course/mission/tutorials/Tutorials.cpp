/*
 * Runs the on-screen steps of a tutorial script: a looping pointer, a speech bubble, outlined
 * modules and button hints. A step is started from outside, and the learner's click or tap comes
 * back through Next, which calls PlayNextTutorial. Pointer and bubble both place themselves
 * through ScreenPointOf. For the module highlights, currentStep picks the group, OnHighlights has
 * to run before Update listens to taps, and OffHighlights moves on to the next group. Buttons are
 * bound in Awake, so their fields must be filled by then.
 */
#include "course/mission/tutorials/Tutorials.h"

#include <algorithm>
#include <optional>

#include "app/util/UtilMethod.h"
#include "platform/camera/Camera.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/events/Input.h"
#include "platform/world/physics/Collider.h"
#include "platform/world/physics/Physics.h"

namespace LearningCourse::Common {

engine::Sequence PlayPointerAnimation(engine::RectTransform* rect, engine::Vector2 animationPos, engine::Vector2& startPos) {
  engine::Sequence sequence = engine::Sequence::Create();
  if (!rect) return sequence;
  startPos = rect->anchoredPosition;
  const engine::Vector2 out = startPos + animationPos;
  // The two holds are tweens to the position already reached, so nothing moves for 0.3 s and one
  // cycle lasts 2.2 s. From (10, 20) with animationPos (-30, 40) the rect travels to (-20, 60) and
  // back.
  sequence.Append(engine::tween::AnchorPos(rect, out, 0.8f))
      .Append(engine::tween::AnchorPos(rect, out, 0.3f))
      .Append(engine::tween::AnchorPos(rect, startPos, 0.8f))
      .Append(engine::tween::AnchorPos(rect, startPos, 0.3f));
  sequence.SetLoops(-1);
  sequence.SetTarget(rect);
  return sequence;
}

void PointerAnimation::Start() { PlayPointerAnimation(rtr_pointer.Get(), animationPos, startPos); }

void PointerAnimation::Fields(engine::FieldVisitor& v) {
  v.Field("rtr_pointer", rtr_pointer);
  v.Field("animationPos", animationPos);
}

}  // namespace LearningCourse::Common

namespace LearningCourse::Tutorials {

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The main camera's screen point of the target, when there are both.
std::optional<engine::Vector3> ScreenPointOf(engine::Transform* target) {
  engine::Camera* camera = engine::Camera::main();
  if (!target || !camera) return std::nullopt;
  return camera->WorldToScreenPoint(target->position());
}

}  // namespace

void PointerTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_pointerGroup", gmo_pointerGroup);
  v.Field("tr_pointer", tr_pointer);
  v.Field("rtr_pointer", rtr_pointer);
  v.Field("animationPos", animationPos);
  v.Field("OFFSET", OFFSET);
}

void PointerTutorial::StartTutorial(engine::Transform* target) {
  const auto point = ScreenPointOf(target);
  if (!point) return;
  // OFFSET is added after the projection, so it counts in screen units and the gap stays the same
  // however far the target is from the camera.
  if (tr_pointer) tr_pointer->SetPosition(*point + OFFSET);
  Show(gmo_pointerGroup, true);
  Common::PlayPointerAnimation(rtr_pointer.Get(), animationPos, startPos);
}

void PointerTutorial::EndTutorial() { Show(gmo_pointerGroup, false); }

void SpeechBubbleTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_sppechBubbleGroup", gmo_sppechBubbleGroup);
  v.Field("gmo_upTail", gmo_upTail);
  v.Field("gmo_downTail", gmo_downTail);
  v.Field("tr_sppechBubble", tr_sppechBubble);
  v.Field("txt_message", txt_message);
  v.Field("btn_endTutorial", btn_endTutorial);
  v.Field("isUp", isUp);
  v.Field("OFFSET", OFFSET);
}

void SpeechBubbleTutorial::Awake() {
  if (!btn_endTutorial) return;
  engine::Ref<SpeechBubbleTutorial> self(this);
  btn_endTutorial->onClick.AddListener([self] {
    if (self) self->EndTutorial();
  });
}

void SpeechBubbleTutorial::StartTutorial(engine::Transform* target, const std::string& textKey, bool up) {
  // Stored before the target is checked, so isUp changes even when the call then returns without
  // showing the bubble.
  isUp = up;
  const auto point = ScreenPointOf(target);
  if (!point) return;
  if (tr_sppechBubble) tr_sppechBubble->SetPosition(isUp ? *point + OFFSET : *point - OFFSET);
  Show(gmo_upTail, isUp);
  Show(gmo_downTail, !isUp);
  if (txt_message) txt_message->text = KIVO::UtilMethod::GetLocalizedText(textKey);
  Show(gmo_sppechBubbleGroup, true);
}

void SpeechBubbleTutorial::ShowEndButton() {
  if (btn_endTutorial) btn_endTutorial->gameObject()->SetActive(true);
}

void SpeechBubbleTutorial::HideEndButton() {
  if (btn_endTutorial) btn_endTutorial->gameObject()->SetActive(false);
}

void SpeechBubbleTutorial::HideTutorial() { Show(gmo_sppechBubbleGroup, false); }

void SpeechBubbleTutorial::EndTutorial() {
  // Hiding comes before Next: the callback may start the following step on this same bubble, and
  // hiding afterwards would close it again.
  HideTutorial();
  Next();
}

void ModuleHighlightTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("currentStep", currentStep);
  v.Field("highlights", highlights);
  v.Field("highlightsInfos", highlightsInfos);
}

const ModuleHighlightTutorial::HighlightsInfo* ModuleHighlightTutorial::CurrentGroup() const {
  if (currentStep < 0 || currentStep >= static_cast<int>(highlightsInfos.size())) return nullptr;
  return &highlightsInfos[static_cast<size_t>(currentStep)];
}

void ModuleHighlightTutorial::SetHighlights(int startIndex, int count, bool enabled) {
  // Clips the range to the entries that exist. With 5 highlights, start 3 and count 5 give end
  // min(8, 5) = 5, so 3 and 4 are switched; start 9 gives an empty loop, and a negative count acts
  // as 0.
  const int end = std::min(startIndex + std::max(count, 0), static_cast<int>(highlights.size()));
  for (int i = std::max(startIndex, 0); i < end; ++i)
    if (engine::Outline* outline = highlights[static_cast<size_t>(i)].Get()) outline->SetEnabled(enabled);
}

void ModuleHighlightTutorial::OnHighlights() {
  const HighlightsInfo* group = CurrentGroup();
  if (!group) return;
  SetHighlights(group->StartIndex, group->Count, true);
  // Lets Update react to taps. OffHighlights leaves the flag set; from then on the enabled check
  // in Update is what turns taps away.
  canNextTutorial = true;
}

engine::Transform* ModuleHighlightTutorial::GetTargetTransform() {
  if (highlightsInfos.empty()) return nullptr;
  // Writes the clamped step back: 7 with three groups becomes 2. The empty check above must come
  // first, as std::clamp needs an upper bound that is not below the lower one.
  currentStep = std::clamp(currentStep, 0, static_cast<int>(highlightsInfos.size()) - 1);
  const int index = highlightsInfos[static_cast<size_t>(currentStep)].StartIndex;
  if (index < 0 || index >= static_cast<int>(highlights.size())) return nullptr;
  engine::Outline* outline = highlights[static_cast<size_t>(index)].Get();
  return outline ? outline->transform() : nullptr;
}

void ModuleHighlightTutorial::OffHighlights(int startIndex, int count) {
  SetHighlights(startIndex, count, false);
  const int last = static_cast<int>(highlightsInfos.size()) - 1;
  // With three groups, step 0 becomes 1 and step 2 stays 2. Without groups last is -1, and the
  // outer max brings the result back to 0.
  currentStep = std::max(std::min(currentStep + 1, last), 0);
}

void ModuleHighlightTutorial::Update() {
  if (!canNextTutorial || !engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()));
  if (!hit || !hit->collider) return;
  // Searches the children too, since the outline may sit below the object that carries the
  // collider.
  engine::Outline* outline = hit->collider->gameObject()->GetComponentInChildren<engine::Outline>();
  if (!outline || !outline->enabled()) return;
  const HighlightsInfo* group = CurrentGroup();
  if (!group) return;
  // Runs before Next so that currentStep already names the following group if the callback asks
  // for its target or highlights.
  OffHighlights(group->StartIndex, group->Count);
  Next();
}

void ButtonHintTutorial::Awake() {
  DesignSystem::CustomButton* button = HintButton();
  if (!button) return;
  engine::Ref<ButtonHintTutorial> self(this);
  button->onClick.AddListener([self] {
    if (self) self->Next();
  });
}

void ButtonHintTutorial::StartTutorial() {
  if (engine::GameObject* group = Group()) group->SetActive(true);
}

void ButtonHintTutorial::EndTutorial() {
  if (engine::GameObject* group = Group()) group->SetActive(false);
}

void CodingIconButtonTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_codingIconGroup", gmo_codingIconGroup);
  v.Field("btn_codingIcon", btn_codingIcon);
}

void SerialMonitorTutorial::Fields(engine::FieldVisitor& v) {
  v.Field("gmo_serialGroup", gmo_serialGroup);
  v.Field("btn_serialMonitor", btn_serialMonitor);
}

}  // namespace LearningCourse::Tutorials
