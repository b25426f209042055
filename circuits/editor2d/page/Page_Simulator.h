// The 2D simulator page (PAGE_SIMULATOR): its view, its controller and the scene initializer that opens
// it. The editor's set-up and its buttons live on the screen root, SimulatorView.
#pragma once

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/objects/Ref.h"

namespace Simulation_2D {

class Page_Simulator : public KIVO::Frame {
 public:
  void Initialize() override {}
};

class Controller_Simulator : public KIVO::Controller {
 public:
  engine::Ref<Page_Simulator> page_Simulator;

  // Only a Page_Simulator is kept; any other frame stores none.
  KIVO::Frame* GetFrame() const override { return page_Simulator.Get(); }
  void SetFrame(KIVO::Frame* frame) override {
    page_Simulator = engine::Ref<Page_Simulator>(dynamic_cast<Page_Simulator*>(frame));
  }
  void Initialize() override {}
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
};

// On a scene object of the simulator scene: opens the page once the scene has started.
class Initializer : public engine::Behaviour, public engine::Serializable {
 public:
  void Start() override;
  void Fields(engine::FieldVisitor&) override {}
};

}  // namespace Simulation_2D
