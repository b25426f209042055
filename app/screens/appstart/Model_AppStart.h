// The model of the app-start page. It holds no state.
#pragma once

#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Model_AppStart : public Model {
 public:
  void Initialize() override {}
};

KIVO_COMPONENT(Model_AppStart);

}  // namespace KIVO
