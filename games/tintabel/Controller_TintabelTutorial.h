// The chapter tutorial's controller, as far as the block editor's highlight hooks use it: the step
// number and chapter, the moves one step on or back, and the number of blocks in the tutorial's
// palette. The tutorial's script completes this class.
#pragma once

#include <string>

#include "app/framework/Controller.h"
#include "platform/core/objects/ComponentRegistry.h"

namespace KIVO {

class Controller_TintabelTutorial : public Controller {
 public:
  int currentOrder = 0;        // the tutorial's step
  std::string currentChapter;  // the chapter the tutorial belongs to

  void Initialize() override {}
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}

  virtual void SetNextOrder() {}
  virtual void SetPreviousOrder() {}
  virtual int GetBlockCountInPallete() const { return 0; }
};

KIVO_COMPONENT(Controller_TintabelTutorial);

}  // namespace KIVO
