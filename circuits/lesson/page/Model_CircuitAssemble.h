// The model of the guided circuit-assembly lesson: the lesson keeps no data of its own.
#pragma once

#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Model_CircuitAssemble : public Model {
 public:
  void Initialize() override {}
};

}  // namespace KIVO
