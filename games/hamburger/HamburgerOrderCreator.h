// The order creator of a hamburger game: fills the queue of waiting orders at a fixed cadence (a step
// each time the elapsed game time passes 2 s more than the last step, at most one per tick, an order
// per step while fewer than ORDER_SIZE wait), gives each order its recipe and waiting limit, and chooses
// the current order. A plain object owned by the game controller, which it reaches through
// IHamburgerOrderController; it observes the game clock. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "games/hamburger/HamburgerIngredientType.h"
#include "games/hamburger/HamburgerOrder.h"
#include "games/hamburger/HamburgerTimer.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

// What the creator calls on the game controller.
class IHamburgerOrderController {
 public:
  virtual ~IHamburgerOrderController() = default;
  // A new tile, already subscribed to the clock and, only when shouldAddToList, in the visible queue.
  virtual engine::Task<engine::Ref<HamburgerOrder>> CreateHamburgerOrderObject(bool shouldAddToList) = 0;
  // Correct burgers so far in this game.
  virtual int GetHamburgerCount() = 0;
  // Shows the order in the order machine and starts its cook time.
  virtual void ShowOrderdHamburger(HamburgerOrder* order) = 0;
  // The combo count := 0, and the combo colours follow.
  virtual void ResetCombo() = 0;
};

class HamburgerOrderCreator : public IHamburgerTimerObserver {
 public:
  const int ORDER_SIZE = 4;
  const int MIN_BURGER_SIZE = 3;
  const int MAX_BURGER_SIZE = 6;
  const float DEFAULT_TIME_PER_INGRIENT = 5;
  const float TIME_REDUCE_PER_COMPLETE_BURGER = 0.5f;

  IHamburgerOrderController* controller;
  float time = 0;  // elapsed game time of the last cadence step
  std::vector<engine::Ref<HamburgerOrder>> orders;  // waiting, oldest first
  engine::Ref<HamburgerOrder> currentOrder;

  explicit HamburgerOrderCreator(IHamburgerOrderController* controller);
  ~HamburgerOrderCreator() override;
  HamburgerOrderCreator(const HamburgerOrderCreator&) = delete;
  HamburgerOrderCreator& operator=(const HamburgerOrderCreator&) = delete;

  engine::Task<> CreateFirstOrder();
  engine::Task<> CreateOrder(bool shouldAddToList);
  // The waiting limit of a new order: 30 s less 0.5 s per correct burger, never below 1 s per piece
  // of the smallest burger.
  float WaitingLimit(int hamburgerCount) const;

  bool IsCorrectBurger(const HamburgerRecipe& recipe) const;
  void ShowOrder(HamburgerOrder* order);
  void OnClickOrder(HamburgerOrder* order);
  void RemoveOrder(HamburgerOrder* order);
  void ClearOrder();
  void ResetOrder();

  void OnNext(float value) override;
  void OnCompleted() override {}
  void OnError(std::exception_ptr) override {}

  // Orders asked of the controller whose tile has not arrived yet; they count as waiting.
  int PendingOrders() const { return pendingOrders_; }

 private:
  void Prune();

  int pendingOrders_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace KIVO
