// The combo display of the hamburger game page: the order machine's outer and inner images, tinted by
// the combo colours over 0.5 s, and the combo badge "Image_ComboEffect", which wobbles between 10° and
// upright while the combo is high. The game page binds one to its root and calls these operations;
// UpdateComboColor is the controller's rule that drives them from the combo count.
#pragma once

#include <optional>

#include "games/hamburger/Model_HamburgerGame.h"
#include "platform/core/math/Color.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class HamburgerComboView {
 public:
  static constexpr const char* OUTER_PATH = "Area_OrderView/Image_OrderMachineOuter";
  static constexpr const char* INNER_PATH = "Area_OrderView/Image_OrderMachineInner";
  static constexpr const char* COMBO_EFFECT_PATH = "Image_ComboEffect";
  static constexpr float COLOR_SECONDS = 0.5f;
  static constexpr float TILT_DEGREES = 10;

  engine::Ref<engine::Image> image_orderOuter;
  engine::Ref<engine::Image> image_orderInner;
  engine::Ref<engine::Image> image_comboEffect;
  std::optional<engine::Sequence> comboEffectSequence;

  // Binds the three images below the page's root (a missing one is logged and left out).
  void Bind(engine::Transform* pageRoot);

  void SetOuterOrderMachineColor(engine::Color color);
  void SetInnerOrderMachineColor(engine::Color color);
  // Shows the badge at scale and starts the endless wobble: 10° at once, upright at interval, then a
  // pause of interval.
  void ShowComboEffect(float scale, float interval);
  void KillComboEffect();
};

// The combo colours and the badge for a combo count: ratio = combo / 10; above 1 the large fast badge
// (1.3, 0.25 s), above 0.75 the normal one (1, 0.5 s), otherwise none.
void UpdateComboColor(int comboCount, const Model_HamburgerGame& model, HamburgerComboView& view);

}  // namespace KIVO
