/*
 * Moves the "Animator" child of a burger piece while the piece's own transform stays in its slot.
 * The sibling index decides height and tilt, so a piece must have its place among its siblings
 * before either Ready method runs. Assembly then brings the child back to the slot's origin.
 */
#include "games/hamburger/screens/HamburgerIngredient.h"

#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

void HamburgerIngredient::Awake() {
  if (engine::Transform* child = transform()->Find("Animator"))
    animator = engine::Ref<HamburgerAnimator>(child->gameObject()->GetComponent<HamburgerAnimator>());
}

// Null when Awake found no animator, and the placements then do nothing.
engine::Transform* HamburgerIngredient::Moving() const { return animator ? animator->transform() : nullptr; }

void HamburgerIngredient::Place(float raise) {
  engine::Transform* moving = Moving();
  if (!moving) return;
  const int k = transform()->GetSiblingIndex();
  // The raise is added to the present height, so repeated calls pile up.
  engine::Vector3 at = moving->localPosition();
  at.y += raise;
  moving->SetLocalPosition(at);
  if (k != 0) moving->SetLocalEulerAngles({0, 0, k % 2 == 1 ? -TILT_DEGREES : TILT_DEGREES});
}

void HamburgerIngredient::ReadyAssemble() { Place(STEP * static_cast<float>(transform()->GetSiblingIndex())); }

void HamburgerIngredient::ReadyAssembleWithAnim() {
  engine::Transform* moving = Moving();
  if (!moving) return;
  // For k = 2 from height 0, this raises to 150 and the tween below ends at 100, where
  // ReadyAssemble would put it.
  Place(STEP * static_cast<float>(transform()->GetSiblingIndex()) + STEP);
  for (engine::Image* image : moving->gameObject()->GetComponentsInChildren<engine::Image>(true)) {
    engine::Color c = image->color;
    c.a = 0.5f;
    image->color = c;
    engine::tween::Fade(image, 1, SECONDS).SetTarget(gameObject());
  }
  engine::tween::LocalMoveY(moving, moving->localPosition().y - STEP, SECONDS).SetTarget(gameObject());
}

engine::Sequence HamburgerIngredient::PlayAssembleAnimation() {
  engine::Sequence sequence = engine::Sequence::Create();
  engine::Transform* moving = Moving();
  // Callers still get a usable, empty sequence.
  if (!moving) return sequence;
  sequence.Append(engine::tween::LocalRotate(moving, {0, 0, 0}, SECONDS).SetEase(engine::Ease::OUT_ELASTIC));
  sequence.Join(engine::tween::LocalMoveX(moving, 0, SECONDS).SetEase(engine::Ease::OUT_ELASTIC));
  sequence.Join(engine::tween::LocalMoveY(moving, 0, SECONDS).SetEase(engine::Ease::OUT_ELASTIC));
  sequence.SetTarget(gameObject());
  if (animator) animator->PlayAssembleAnimation();
  return sequence;
}

}  // namespace KIVO
