/*
 * Runs one waiting order: its countdown ring, its tap and its width animations. Awake finds the
 * parts and measures the full width, which both animations divide into steps, so it has to run
 * before them. OnNext and the button only report through OnTimeDone and OnClickOrder; whoever sets
 * these callbacks decides what happens to the tile.
 */
#include "games/hamburger/HamburgerOrder.h"

#include "app/util/GameObjectExtension.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/tasks/Waits.h"

namespace KIVO {
namespace {

constexpr double STEP_WAIT_MS = 10;
constexpr int WIDTH_STEPS = 5;

}  // namespace

void HamburgerOrder::Awake() {
  GameObjectExtension::LinkComponent(transform(), TIMER_PATH, circleProgressBar);
  button_order = GetComponent<DesignSystem::CustomButton>();
  rectTransfrom = dynamic_cast<engine::RectTransform*>(transform());
  originalWidth = Width();
  if (button_order) {
    // The Ref lets a click that arrives after the tile is destroyed do nothing.
    engine::Ref<HamburgerOrder> self(this);
    button_order->onClick.AddListener([self] {
      if (self && self->OnClickOrder) self->OnClickOrder(self.Get());
    });
  }
}

void HamburgerOrder::OnNext(float value) {
  if (!circleProgressBar || isSelected_) return;
  if (!isInited) {
    initPassedTime = value;
    isInited = true;
  }
  // Time counts from the tile's first tick, not from the start of the game: with a limit of 30 and
  // a first tick at 50, a tick at 65 leaves 15 and a half-full ring.
  const float rest = totalTime - value + initPassedTime;
  circleProgressBar->SetFillAmount(rest / totalTime);
  // Stays the last step, because the callback may destroy the tile.
  if (rest <= 0 && OnTimeDone) OnTimeDone(this);
}

void HamburgerOrder::DestroySelf() { engine::Object::Destroy(gameObject()); }

float HamburgerOrder::Width() const { return rectTransfrom ? rectTransfrom->rect().width : 0; }

void HamburgerOrder::SetWidth(float width) {
  if (rectTransfrom) rectTransfrom->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::HORIZONTAL, width);
}

float HamburgerOrder::GetOrderRestProgress() const { return circleProgressBar ? circleProgressBar->fillAmount() : 0; }

engine::Task<> HamburgerOrder::HideOrder() {
  engine::Ref<HamburgerOrder> self(this);
  const float step = originalWidth / WIDTH_STEPS;
  // A tile created 0 wide has nothing to collapse; stepping by 0 would never end.
  if (step > 0) {
    // A width of 100 falls by 20 a step. 0 still passes the test, so the last step goes below 0
    // and the width is set to 0 after the loop.
    while (self->Width() >= 0) {
      self->SetWidth(self->Width() - step);
      co_await engine::WaitFor(STEP_WAIT_MS);
      if (!self) {
        engine::Log::Info("Destroied");
        co_return;
      }
    }
  }
  self->SetWidth(0);
  self->gameObject()->SetActive(false);
}

engine::Task<> HamburgerOrder::ShowOrder() {
  if (isSelected_) co_return;
  engine::Ref<HamburgerOrder> self(this);
  gameObject()->SetActive(true);
  const float step = originalWidth / WIDTH_STEPS;
  if (step <= 0) {
    SetWidth(originalWidth);
    co_return;
  }
  while (true) {
    if (self->Width() > self->originalWidth) {
      self->SetWidth(self->originalWidth);
      co_return;
    }
    self->SetWidth(self->Width() + step);
    co_await engine::WaitFor(STEP_WAIT_MS);
    if (!self) {
      engine::Log::Info("Destroied");
      co_return;
    }
    // Less than a full step is left, so the width is set exactly and does not overshoot.
    if (step > self->originalWidth - self->Width()) {
      self->SetWidth(self->originalWidth);
      co_return;
    }
  }
}

}  // namespace KIVO
