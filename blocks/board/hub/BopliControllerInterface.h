// What the sensor-value hub needs of the instrument board's controller: switching its instrument type
// and taking a touch-pin message. The instrument board's controller implements it; the hub holds the
// registered one weakly, so a destroyed controller reads as none.
#pragma once

#include "platform/core/objects/Behaviour.h"

namespace KIVO {

class IBopliController : public engine::Behaviour {
 public:
  virtual void SetType(int type) = 0;
  // The previous and the current value of a touch-pin message.
  virtual void ReceiveValue(int pre, int cur) = 0;
};

}  // namespace KIVO
