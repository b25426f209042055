// The controller of the free 3D circuit assembly page. It loads the scene "Scenes/Circuit" behind the
// Nilo overlay, finds the scene's assembling and input controllers, and runs the page's buttons: the
// parts list that creates parts, confirming, cancelling and deleting the selected part, its settings,
// the reset of everything confirmed, the feedback survey and the way back to the lobby. Nothing is
// stored: the circuit lives in the scene while the page is open.
#pragma once

#include <memory>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Model.h"
#include "circuits/assembly3d/input/AssemblingController.h"
#include "circuits/assembly3d/input/InputController.h"
#include "circuits/assembly3d/page/Page_3DSimulation.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace Circuit {

class Model_3DSimulation : public KIVO::Model {
 public:
  void Initialize() override {}
};

class Controller_3DSimulation : public KIVO::Controller {
 public:
  static constexpr int SURVEY_ID = 1;
  static constexpr const char* CIRCUIT_SCENE = "Scenes/Circuit";
  static constexpr const char* LOBBY_SCENE = "Scenes/Lobby";

  engine::Ref<Assembling::AssemblingController> assemblingController;
  engine::Ref<::Circuit::Controller::InputController> inputController;
  // The parts created here and confirmed, except those plugged into a board (they go with it).
  std::vector<engine::Ref<Assembling::CircuitComponent>> savedComponents;

  Page_3DSimulation* page() const { return dynamic_cast<Page_3DSimulation*>(GetFrame()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // Back from the parts list without a part: the input's drags and camera run again.
  void OnRefresh() override;

  void OnClickBack();
  void OnClickRefresh();
  void OnClickPartsList();
  void OnClickFeedback();
  void OnClickColor();
  void OnClickMenu();
  void OnClickCheck();
  void OnClickCancel();
  void OnClickDelete();
  void OnResistanceInput(const UI::BandMaterials& materials);
  void OnPotentiometerInput(const std::string& label);
  void OnColorInput(const std::shared_ptr<engine::Material>& material, engine::Color color);

  void OnCreateParts(Assembling::CircuitComponent* part);
  void OnCircuitComponentSelected(Assembling::CircuitComponent* part);
  void OnSetUI(Assembling::CircuitComponent* part, bool shown);
  void Reset();

  Assembling::CircuitComponent* Selected() const;
  Core::CIRCUIT_STATE State() const;

 private:
  engine::Task<> LoadCircuitScene();
  void SetState(Core::CIRCUIT_STATE state);
  void SetInputActive(bool active);
};

}  // namespace Circuit
