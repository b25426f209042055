// An order tile in the queue of waiting orders (template "Prefabs/CodingGame/Hamburger/HamburgerOrder"):
// the recipe, the ring "Image_Timer/CircleProgressBar" that shows how much waiting time is left, and a
// tap target. It observes the game clock; once the order has become the current one (IsSelected) the
// ring is frozen and the tile collapses out of the queue. Its width animations step every 10 ms and
// check the tile after every wait, so a destroyed tile ends them with the log line "Destroied".
#pragma once

#include <functional>

#include "app/ui/kit/button/CustomButton.h"
#include "games/hamburger/HamburgerIngredientType.h"
#include "games/hamburger/HamburgerTimer.h"
#include "platform/core/objects/Behaviour.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class HamburgerOrder : public engine::Behaviour, public engine::Serializable, public IHamburgerTimerObserver {
 public:
  static constexpr const char* TIMER_PATH = "Image_Timer/CircleProgressBar";

  HamburgerRecipe ingredients;  // bottom piece first
  std::function<void(HamburgerOrder*)> OnTimeDone;
  std::function<void(HamburgerOrder*)> OnClickOrder;
  float totalTime = 30;  // the waiting limit, seconds
  bool isInited = false;
  float initPassedTime = 0;  // elapsed game time at the first tick the tile received
  engine::Ref<engine::Image> circleProgressBar;
  engine::Ref<DesignSystem::CustomButton> button_order;
  engine::Ref<engine::RectTransform> rectTransfrom;
  float originalWidth = 0;

  bool IsSelected() const { return isSelected_; }
  void SetIsSelected(bool selected) { isSelected_ = selected; }

  void OnNext(float value) override;
  void OnCompleted() override {}
  void OnError(std::exception_ptr) override {}

  void DestroySelf();
  // Collapse: the width falls by originalWidth / 5 every 10 ms, then the tile is 0 wide and inactive.
  engine::Task<> HideOrder();
  // Expand back to originalWidth; does nothing on a selected tile, so the current order's tile
  // always leaves the queue.
  engine::Task<> ShowOrder();
  void SetOrderTimeLimit(float time) { totalTime = time; }
  float GetOrderRestProgress() const;

  float Width() const;
  void SetWidth(float width);

  void Awake() override;
  void Fields(engine::FieldVisitor& v) override { v.Field("totalTime", totalTime); }

 private:
  bool isSelected_ = false;
};

}  // namespace KIVO
