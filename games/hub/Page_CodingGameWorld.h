// The games hub PAGE_CODING_GAME_WORLD: three game buttons and back, a foreground that covers the hub
// until the game sounds are loaded and then fades away. The widgets are assigned on the template.
// The paint-game and algorithm-travel buttons react only where their picture is at least 10 % opaque.
#pragma once

#include <functional>
#include <optional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Page_CodingGameWorld : public Frame {
 public:
  static constexpr float ALPHA_HIT_THRESHOLD = 0.1f;
  static constexpr float FOREGROUND_FADE_SECONDS = 1.0f;

  std::function<void()> OnClickBack;
  std::function<void()> OnClickPaintGame;
  std::function<void()> OnClickAlgorithmTravel;
  std::function<void()> OnclickHamburger;

  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<DesignSystem::CustomButton> btn_paintGame;
  engine::Ref<DesignSystem::CustomButton> btn_algorithmTravelGame;
  engine::Ref<DesignSystem::CustomButton> btn_hamburgerGame;
  // An image with a canvas group; the group's alpha fades.
  engine::Ref<engine::Image> img_foreground;
  std::optional<engine::Sequence> gameSequence;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void OnDestroy() override;

  void SetAlpahHitThresholds();
  void PlayForegroundImageAnimation();
};

}  // namespace KIVO
