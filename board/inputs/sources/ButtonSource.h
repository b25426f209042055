// Simulation.ButtonSource: a push button of a panel or of the board model. The board model's touch
// handling presses and releases it; the cap moves and the device buzzes once per press.
#pragma once

#include "board/inputs/sources/InputSource.h"
#include "platform/core/math/Vector.h"
#include "platform/core/objects/Transform.h"

namespace Simulation {

class ButtonSource : public InputSource {
 public:
  static constexpr long VIBRATION_MILLISECONDS = 40;

  engine::Ref<engine::Transform> tr_button;  // the moving cap
  float onDownValue = 1;
  float onUpValue = 0;
  engine::Vector3 downPosition;  // the cap's local position while pressed
  bool isBtnDown = false;

  // onDownValue while pressed, else onUpValue.
  float GetValue() override { return isBtnDown ? onDownValue : onUpValue; }
  // Released; the cap stays where it is.
  void Reset() override { isBtnDown = false; }

  // The cap moves to downPosition and the device vibrates for 40 ms.
  void OnClickDownButton();
  // The cap moves back to the local origin.
  void OnClickUpButton();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Simulation
