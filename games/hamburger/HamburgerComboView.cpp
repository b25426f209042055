/*
 * Shows the state of a combo through two tinted images and a wobbling badge. UpdateComboColor
 * turns the count into a ratio, asks the model for both colours and then starts or ends the badge.
 * The running wobble is held in comboEffectSequence, so it can be stopped before another one
 * begins.
 */
#include "games/hamburger/HamburgerComboView.h"

#include "app/util/GameObjectExtension.h"
#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void HamburgerComboView::Bind(engine::Transform* pageRoot) {
  GameObjectExtension::LinkComponent(pageRoot, OUTER_PATH, image_orderOuter);
  GameObjectExtension::LinkComponent(pageRoot, INNER_PATH, image_orderInner);
  GameObjectExtension::LinkComponent(pageRoot, COMBO_EFFECT_PATH, image_comboEffect);
}

void HamburgerComboView::SetOuterOrderMachineColor(engine::Color color) {
  if (image_orderOuter) engine::tween::Color(image_orderOuter.Get(), color, COLOR_SECONDS);
}

void HamburgerComboView::SetInnerOrderMachineColor(engine::Color color) {
  if (image_orderInner) engine::tween::Color(image_orderInner.Get(), color, COLOR_SECONDS);
}

void HamburgerComboView::ShowComboEffect(float scale, float interval) {
  // Ends the running wobble first; otherwise two endless sequences would turn the same badge.
  KillComboEffect();
  if (!image_comboEffect) return;
  engine::Transform* badge = image_comboEffect->transform();
  image_comboEffect->gameObject()->SetActive(true);
  badge->SetLocalScale(engine::Vector3(scale, scale, scale));
  engine::Sequence sequence = engine::Sequence::Create();
  // Both turns last 0 seconds, so the badge snaps between the two angles. A full loop takes twice
  // the interval, 0.5 s for an interval of 0.25.
  sequence.Append(engine::tween::LocalRotate(badge, engine::Vector3(0, 0, TILT_DEGREES), 0));
  sequence.AppendInterval(interval);
  sequence.Append(engine::tween::LocalRotate(badge, engine::Vector3(0, 0, 0), 0));
  sequence.AppendInterval(interval);
  sequence.SetLoops(-1);
  comboEffectSequence = sequence;
}

void HamburgerComboView::KillComboEffect() {
  if (image_comboEffect) image_comboEffect->gameObject()->SetActive(false);
  if (comboEffectSequence) {
    comboEffectSequence->Kill();
    comboEffectSequence.reset();
  }
}

void UpdateComboColor(int comboCount, const Model_HamburgerGame& model, HamburgerComboView& view) {
  const float ratio = static_cast<float>(comboCount) / 10;
  view.SetOuterOrderMachineColor(model.GetOuterColor(ratio));
  view.SetInnerOrderMachineColor(model.GetInnerColor(ratio));
  // Both limits are exclusive: a combo of 7 shows no badge, 8 to 10 the normal one, and 11 is the
  // first to show the large one.
  if (ratio > 1) {
    view.ShowComboEffect(1.3f, 0.25f);
  } else if (ratio > 0.75f) {
    view.ShowComboEffect(1, 0.5f);
  } else {
    view.KillComboEffect();
  }
}

}  // namespace KIVO
