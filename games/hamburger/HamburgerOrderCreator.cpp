/*
 * Keeps the queue of waiting orders filled and moves one at a time into the current place. OnNext
 * starts CreateOrder at a fixed pace; it gets a tile from the controller, gives it a random recipe
 * and hooks up its callbacks. A tap or ClearOrder leads to ShowOrder, which replaces the current
 * order. Creation takes time, so pendingOrders_ counts the tiles under way, and the shared alive_
 * flag tells coroutines and callbacks whether the creator still exists.
 */
#include "games/hamburger/HamburgerOrderCreator.h"

#include <algorithm>

#include "platform/core/values/Random.h"

namespace KIVO {
namespace {

constexpr float CADENCE_SECONDS = 2;

}  // namespace

HamburgerOrderCreator::HamburgerOrderCreator(IHamburgerOrderController* controller) : controller(controller) {}

HamburgerOrderCreator::~HamburgerOrderCreator() { *alive_ = false; }

engine::Task<> HamburgerOrderCreator::CreateFirstOrder() {
  engine::Task<> creation = CreateOrder(false);
  co_await creation;
}

float HamburgerOrderCreator::WaitingLimit(int hamburgerCount) const {
  const float limit = DEFAULT_TIME_PER_INGRIENT * static_cast<float>(MAX_BURGER_SIZE) -
                      TIME_REDUCE_PER_COMPLETE_BURGER * static_cast<float>(hamburgerCount);
  // At 0 the ring would divide by 0 and every new order would time out at once.
  return std::max(limit, static_cast<float>(MIN_BURGER_SIZE));
}

engine::Task<> HamburgerOrderCreator::CreateOrder(bool shouldAddToList) {
  // This copy keeps the flag readable after the creator is destroyed; members may be touched after
  // the wait only if it is still true.
  std::shared_ptr<bool> alive = alive_;
  // Counted before the wait, so that ticks during the creation do not order too many tiles.
  // Failure and an empty result give the place back too, or the queue would stay short.
  ++pendingOrders_;
  engine::Task<engine::Ref<HamburgerOrder>> creation = controller->CreateHamburgerOrderObject(shouldAddToList);
  engine::Ref<HamburgerOrder> order;
  try {
    order = co_await creation;
  } catch (...) {
    if (*alive) --pendingOrders_;
    throw;
  }
  if (!*alive) co_return;
  --pendingOrders_;
  if (!order) co_return;

  // The upper end is exclusive, hence the + 1. A size of 4 gives the bottom bread, two drawn
  // pieces and the top bread.
  const int n = engine::Random::Range(MIN_BURGER_SIZE, MAX_BURGER_SIZE + 1);
  const float limit = WaitingLimit(controller->GetHamburgerCount());
  for (int i = 0; i < n; ++i) {
    if (i == 0) {
      order->ingredients.push_back(HAMBURGER_INGREDIENT_TYPE::BREAD_BOTTOM);
    } else if (i == n - 1) {
      order->ingredients.push_back(HAMBURGER_INGREDIENT_TYPE::BREAD_TOP);
    } else {
      order->ingredients.push_back(static_cast<HAMBURGER_INGREDIENT_TYPE>(
          engine::Random::Range(static_cast<int>(HAMBURGER_INGREDIENT_TYPE::PATTY), HAMBURGER_INGREDIENT_TYPE_COUNT)));
    }
  }
  order->OnTimeDone = [this, alive](HamburgerOrder* timedOut) {
    if (!*alive) return;
    RemoveOrder(timedOut);
    controller->ResetCombo();
  };
  order->SetOrderTimeLimit(limit);
  order->OnClickOrder = [this, alive](HamburgerOrder* tapped) {
    if (*alive) OnClickOrder(tapped);
  };
  orders.push_back(order);
}

bool HamburgerOrderCreator::IsCorrectBurger(const HamburgerRecipe& recipe) const {
  if (!currentOrder) return false;
  // Length and order both count, with the bottom piece first in each list.
  return recipe == currentOrder->ingredients;
}

void HamburgerOrderCreator::ShowOrder(HamburgerOrder* order) {
  if (!order) return;
  if (currentOrder) RemoveOrder(currentOrder.Get());
  // Selected before the collapse starts, so the ring stops and the tile cannot time out while it
  // shrinks.
  order->SetIsSelected(true);
  order->HideOrder().Forget();
  orders.erase(std::remove(orders.begin(), orders.end(), engine::Ref<HamburgerOrder>(order)), orders.end());
  currentOrder = order;
  controller->ShowOrderdHamburger(order);
}

void HamburgerOrderCreator::OnClickOrder(HamburgerOrder* order) {
  ShowOrder(order);
  // A tap costs the combo, while the change made by ClearOrder leaves it alone.
  controller->ResetCombo();
}

void HamburgerOrderCreator::RemoveOrder(HamburgerOrder* order) {
  if (!order) return;
  orders.erase(std::remove(orders.begin(), orders.end(), engine::Ref<HamburgerOrder>(order)), orders.end());
  order->DestroySelf();
}

void HamburgerOrderCreator::Prune() {
  orders.erase(std::remove_if(orders.begin(), orders.end(), [](const engine::Ref<HamburgerOrder>& o) { return !o; }),
               orders.end());
}

void HamburgerOrderCreator::ClearOrder() {
  // Drops destroyed tiles first, so that the front of the queue is a living one.
  Prune();
  if (!orders.empty()) ShowOrder(orders.front().Get());
}

void HamburgerOrderCreator::ResetOrder() {
  for (const engine::Ref<HamburgerOrder>& order : orders)
    if (order) order->DestroySelf();
  orders.clear();
  time = 0;
}

void HamburgerOrderCreator::OnNext(float value) {
  if (value - time <= CADENCE_SECONDS) return;
  // Moves on by the fixed 2 seconds and not to value, so late ticks do not shift the pace. After a
  // jump to 7, three ticks in a row pass the test and time reaches 6.
  time += CADENCE_SECONDS;
  Prune();
  if (static_cast<int>(orders.size()) + pendingOrders_ < ORDER_SIZE) CreateOrder(true).Forget();
}

}  // namespace KIVO
