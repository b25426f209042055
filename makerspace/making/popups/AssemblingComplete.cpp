/*
 * Drives the reveal of an assembled model and the way out of it. The controller's OnOpen takes the
 * model and the optional action from the arguments, puts the model under the view and starts the
 * view's timed sequence. When that sequence completes, the view starts loops without end and
 * brings in the next button. A click there returns to the controller through the view's
 * OnClickNext, which both Initialize methods wire up, so they have to run before an opening.
 */
#include "makerspace/making/popups/AssemblingComplete.h"

#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/values/Random.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {
namespace {

void SetScale(const engine::Ref<engine::Transform>& t, float s) {
  if (t) t->SetLocalScale({s, s, s});
}

engine::Tween ScaleTo(const engine::Ref<engine::Transform>& t, float s, float seconds, engine::Ease ease) {
  engine::Tween tween = engine::tween::Scale(t.Get(), s, seconds);
  tween.SetEase(ease);
  return tween;
}

}  // namespace

void Popup_AssemblingComplete::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("contents", contents);
  v.Field("getEffect", getEffect);
  v.Field("getText", getText);
  v.Field("starsParent", starsParent);
  v.Field("next", next);
  v.Field("button_next", button_next);
}

void Popup_AssemblingComplete::Initialize() {
  BindClick(button_next.Get(), this, &Popup_AssemblingComplete::OnClickNext);
  // Emptied first, so that a second Initialize does not list the stars twice.
  stars.clear();
  if (starsParent)
    for (engine::Transform* t : starsParent->GetComponentsInChildren<engine::Transform>(true))
      stars.emplace_back(t);
}

void Popup_AssemblingComplete::ShowGetAnimation() {
  // The loops of an earlier opening have no end of their own and would keep writing to the same
  // transforms, so they are killed before the scales go back to 0.
  sequence.Kill();
  getEffectTweener.Kill();
  for (engine::Tween& star : starEffects) star.Kill();
  starEffects.clear();
  for (auto* t : {&getText, &starsParent, &getEffect, &next}) SetScale(*t, 0);
  engine::Ref<Popup_AssemblingComplete> self(this);
  engine::Sequence shown = engine::Sequence::Create();
  // The joined tweens start together with the text, after the wait: text and effect finish at 1.0
  // s, the stars at 1.2 s, and only then does the completion below run.
  shown.AppendInterval(0.5f)
      .Append(ScaleTo(getText, 1, 0.5f, engine::Ease::OUT_BOUNCE))
      .Join(ScaleTo(starsParent, 1, 0.7f, engine::Ease::OUT_CUBIC))
      .Join(ScaleTo(getEffect, 1, 0.5f, engine::Ease::LINEAR));
  sequence = shown;
  sequence.OnComplete([self] {
    if (self) self->OnCompleteGetAnimation();
  });
}

void Popup_AssemblingComplete::OnCompleteGetAnimation() {
  if (getEffect) {
    getEffectTweener = engine::tween::ShakeScale(getEffect.Get(), 5, {0.1f, 0.1f, 0.1f}, 0, 45, true);
    getEffectTweener.SetLoops(-1, engine::LoopType::YOYO);
  }
  // Starts at 1 because entry 0 is starsParent, whose punch would move the whole group.
  for (size_t i = 1; i < stars.size(); ++i) {
    if (!stars[i]) continue;
    const float seconds = static_cast<float>(engine::Random::Range(1, 5));
    engine::Tween punch = engine::tween::PunchScale(stars[i].Get(), scale, seconds, 0, 0);
    punch.SetLoops(-1, engine::LoopType::YOYO);
    starEffects.push_back(punch);
  }
  if (next) ScaleTo(next, 1, 0.5f, engine::Ease::OUT_BOUNCE);
}

void Controller_AssemblingComplete::Initialize() {
  engine::Ref<Controller_AssemblingComplete> self(this);
  if (Popup_AssemblingComplete* view = popup())
    view->OnClickNext = [self] {
      if (self) self->OnClickNext();
    };
}

void Controller_AssemblingComplete::OnOpen(const engine::Args& objects) {
  modeling = engine::Ref<engine::GameObject>(ObjectArgOf<engine::GameObject>(objects, 0));
  OnComplete = ArgOf<std::function<void()>>(objects, 1).value_or(nullptr);
  Popup_AssemblingComplete* view = popup();
  if (!modeling || !view) {
    engine::Log::Error("Controller_AssemblingComplete: opened without a model");
    UIManager::Instance()->CloseFrame(false);
    return;
  }
  engine::Transform* model = modeling->transform();
  // The placing undoes whatever the model brought along: one that arrives at scale 3 is shown at
  // 1.
  model->SetParent(view->transform(), false);
  model->SetPosition(view->transform()->position());
  model->SetLocalScale({1, 1, 1});
  view->ShowGetAnimation();
}

void Controller_AssemblingComplete::OnClickNext() {
  if (modeling) engine::Object::Destroy(modeling.Get());
  modeling.Reset();
  // CloseFrame names no frame, so the action runs last; a popup it opened earlier could be the one
  // closed.
  UIManager::Instance()->CloseFrame(false);
  if (OnComplete) OnComplete();
}

}  // namespace KIVO
