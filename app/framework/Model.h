// The model of a screen: the state a screen keeps of its own, a component on the same root as the
// view and the controller. It is initialised last when the screen is bound.
#pragma once

#include "platform/core/objects/Behaviour.h"

namespace KIVO {

class Model : public engine::Behaviour {
 public:
  virtual void Initialize() = 0;
};

}  // namespace KIVO
