/*
 * Animates an item with two endless tweens made once in Awake and reused while the object goes in
 * and out of the pool. OnEnable moves the floating tween to the new position, and OnDisable pauses
 * it.
 */
#include "games/travel/AlgorithmTravelItem.h"

#include "platform/core/objects/GameObject.h"
#include "platform/tween/TweenTargets.h"

namespace KIVO {

void AlgorithmTravelItem::Awake() {
  const engine::Vector3 at = transform()->position();
  _floatingTweener = engine::tween::Move(transform(), at + engine::Vector3(0, FLOAT_HEIGHT, 0), FLOAT_SECONDS)
                         .SetEase(engine::Ease::LINEAR)
                         .SetLoops(-1, engine::LoopType::YOYO);
  // Relative turns of 360 degrees that add up from loop to loop give a steady spin without a jump
  // back.
  _rotatingTweener = engine::tween::Rotate(transform(), engine::Vector3(0, 360, 0), 1, engine::RotateMode::FAST_BEYOND_360)
                         .SetEase(engine::Ease::LINEAR)
                         .SetRelative()
                         .SetLoops(-1, engine::LoopType::INCREMENTAL);
}

void AlgorithmTravelItem::OnEnable() {
  // Without a valid tween there is nothing to restart yet; Awake creates it from the current
  // position.
  if (!_floatingTweener.IsValid()) return;
  const engine::Vector3 at = transform()->position();
  _floatingTweener.ChangeStartValue(at).ChangeEndValue(at + engine::Vector3(0, FLOAT_HEIGHT, 0));
  _floatingTweener.Restart();
}

void AlgorithmTravelItem::OnDisable() {
  // Paused before the position is reset, so the tween does not write over it.
  if (_floatingTweener.IsValid()) _floatingTweener.Pause();
  transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
}

}  // namespace KIVO
