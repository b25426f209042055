/*
 * Runs black fades on an image that the constructor creates and sizes. The public fade calls all
 * lead to Start, which sets the first alpha, launches the colour tween and picks the ending:
 * one-shot or reusable. Image and callback live in a shared State, which the tween's completion
 * holds, so the ending works even if the module is gone. The task forms set the start colour,
 * wait, and then take the same path.
 */
#include "app/ui/effects/FadeModule.h"

#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

engine::Color Black(float alpha) { return engine::Color(0, 0, 0, alpha); }

}  // namespace

FadeModule::FadeModule(engine::Canvas* canvas) {
  // A null canvas creates the image object without a parent.
  engine::GameObject* object = engine::GameObject::Create("Fade", canvas ? canvas->gameObject() : nullptr);
  object->AddComponent<engine::RectTransform>();
  engine::Image* image = object->AddComponent<engine::Image>();
  image->color = Black(0);
  image->raycastTarget = false;
  state_->fadeImage = engine::Ref<engine::Image>(image);
  SetFadeImageSize();
}

// Uses the screen size at the time of the call, so a later resolution change needs another call.
// At 1920x1080 the centre is (960, 540).
void FadeModule::SetFadeImageSize() {
  engine::Image* image = fadeImage();
  if (!image) return;
  auto* rect = image->rectTransform();
  if (!rect) return;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  rect->sizeDelta = engine::Vector2(width, height);
  rect->SetPosition(engine::Vector3(width / 2, height / 2, 0));
}

void FadeModule::SetFadeInDefaultColor() {
  if (engine::Image* image = fadeImage()) image->color = Black(1);
}

FadeModule& FadeModule::FadeIn(float fadeTime, engine::Ease ease) {
  Start(1, 0, fadeTime, ease, false);
  return *this;
}
FadeModule& FadeModule::FadeOut(float fadeTime, engine::Ease ease) {
  Start(0, 1, fadeTime, ease, false);
  return *this;
}
FadeModule& FadeModule::FadeInReuse(float fadeTime, engine::Ease ease) {
  Start(1, 0, fadeTime, ease, true);
  return *this;
}
FadeModule& FadeModule::FadeOutReuse(float fadeTime, engine::Ease ease) {
  Start(0, 1, fadeTime, ease, true);
  return *this;
}

FadeModule& FadeModule::OnComplete(std::function<void()> action) {
  state_->completeCallback = std::move(action);
  return *this;
}

void FadeModule::Start(float fromAlpha, float toAlpha, float fadeTime, engine::Ease ease, bool reuse) {
  engine::Image* image = fadeImage();
  if (!image) return;  // a one-shot module after its fade: nothing is left to fade
  image->color = Black(fromAlpha);
  // The completion captures the state and not this, because the module may be destroyed while the
  // tween runs.
  std::shared_ptr<State> state = state_;
  engine::tween::Color(image, Black(toAlpha), fadeTime).SetEase(ease).OnComplete([state, reuse] {
    if (reuse)
      OnEndFadeReuse(state);
    else
      OnEndFade(state);
  });
}

void FadeModule::OnEndFade(const std::shared_ptr<State>& state) {
  // The callback runs first, while the image still exists. Afterwards the reference is empty, so
  // later fades return early and never reach the callback; chained fades need the Reuse forms.
  if (state->completeCallback) state->completeCallback();
  if (engine::Image* image = state->fadeImage.Get()) engine::Object::Destroy(image->gameObject());
  state->fadeImage.Reset();
}

void FadeModule::OnEndFadeReuse(const std::shared_ptr<State>& state) {
  // The callback is kept, so it runs again after each later fade until OnComplete replaces it.
  if (state->completeCallback) state->completeCallback();
}

engine::Task<FadeModule> FadeModule::FadeInAfterTask(engine::Task<> task, float fadeTime, engine::Ease ease) {
  // The copy lives in the coroutine, so the wait does not depend on the caller's module staying
  // alive.
  FadeModule self = *this;
  self.SetFadeInDefaultColor();
  co_await task;
  self.Start(1, 0, fadeTime, ease, false);
  co_return self;
}

engine::Task<FadeModule> FadeModule::FadeOutAfterTask(engine::Task<> task, float fadeTime, engine::Ease ease) {
  FadeModule self = *this;
  // Clears the image before the wait, so the screen stays visible until the task is done.
  if (engine::Image* image = self.fadeImage()) image->color = Black(0);
  co_await task;
  self.Start(0, 1, fadeTime, ease, false);
  co_return self;
}

}  // namespace KIVO
