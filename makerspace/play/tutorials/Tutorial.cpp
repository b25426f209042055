/*
 * Runs the life cycle shared by the hints: start unless done, stop, and store the done mark.
 * Subclasses supply the motion through StartTutorialDetail and StopTutorialDetail. Tweens handed
 * to Keep stay in one list, so EndOwnMotion can stop them without touching other objects.
 */
#include "makerspace/play/tutorials/Tutorial.h"

#include "platform/camera/Camera.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {

void Tutorial::StartTutorial(bool forceExecute) {
  if (!IsTutorialDone() || forceExecute) StartTutorialDetail();
}

void Tutorial::StopTutorial() {
  StopTutorialDetail();
  SetTutorialDone();
}

bool Tutorial::IsTutorialDone() const {
  if (tutorialKey.empty()) {
    engine::Log::Error(NO_KEY_ERROR);
    // A hint without a key counts as not done, so StartTutorial still runs it.
    return false;
  }
  // The key's presence alone counts; its stored value is not read.
  return engine::Prefs::HasKey(tutorialKey + DONE_SUFFIX);
}

void Tutorial::SetTutorialDone() {
  if (tutorialKey.empty()) {
    engine::Log::Error(NO_KEY_ERROR);
    return;
  }
  engine::Prefs::SetInt(tutorialKey + DONE_SUFFIX, 1);
}

engine::Vector2 Tutorial::ScreenPointOf(const engine::Transform* target) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!target || !camera) return {};
  const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
  float scale = 1;
  if (const engine::Transform* parent = transform()->parent())
    if (const engine::Transform* grandparent = parent->parent()) scale = grandparent->lossyScale().x;
  // Avoids dividing by zero under a canvas scaled to nothing.
  if (scale == 0) scale = 1;
  return {screen.x / scale, screen.y / scale};
}

// Chain settings on the returned reference at once: the next Keep may reallocate the list and
// invalidate it.
engine::Tween& Tutorial::Keep(engine::Tween tween) {
  ownTweens_.push_back(std::move(tween));
  return ownTweens_.back();
}

void Tutorial::KillOwnTweens() {
  for (engine::Tween& tween : ownTweens_) tween.Kill();
  ownTweens_.clear();
}

void Tutorial::EndOwnMotion() {
  KillOwnTweens();
  StopAllCoroutines();
  Hide();
}

engine::Routine Tutorial::FadeInWhite(std::vector<engine::Ref<engine::Graphic>> graphics, std::function<void()> then) {
  constexpr float STEP = 0.1f, LAST = 1.2f, WAIT = 0.03f;
  for (float alpha = 0; alpha <= LAST; alpha += STEP) {
    for (const engine::Ref<engine::Graphic>& graphic : graphics)
      if (graphic) graphic->color = engine::Color(1, 1, 1, alpha);
    co_yield engine::WaitForSeconds(WAIT);
  }
  if (then) then();
}

}  // namespace KIVO
