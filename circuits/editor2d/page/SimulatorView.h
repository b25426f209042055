// The 2D simulator's screen root: at creation it binds its buttons and panels by child path, builds the
// editor's controllers and cross-links them with the scene's "CircuitView", sets up the boards already
// on the canvas and the part list's buttons. Its buttons undo, redo, rotate, delete, show and hide the
// part list, leave for the lobby and write a feedback mail. It owns the controllers, and detaches the
// canvas from them when it goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "circuits/editor2d/model/CircuitComponent.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/templates/Template.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace Simulation_2D {

class CircuitView;
class CircuitController;
class CircuitCameraController;
class CircuitGraphController;
class DraggingCircuitComponent;
class SimulatorController;

class SimulatorView : public engine::Behaviour, public engine::Serializable {
 public:
  // How far the part list's panel slides, and the magnifier panel's offset from the finger.
  static constexpr float LIST_SLIDE_SECONDS = 0.5f;
  static constexpr float HIDDEN_LIST_SHOWN_HEIGHT = 50;
  static constexpr engine::Vector2 MAGNIFIER_OFFSET{-200, 200};

  engine::Ref<engine::Button> _Button_CircuitGround, _Button_Exit, _Button_SendFeedback, _Button_Undo, _Button_Redo,
      _Button_Rotate, _Button_Delete, _Button_ShowList, _Button_HideList, _Button_HideTutorial;
  engine::Ref<engine::Transform> _Transform_CircuitComponentList, _Transform_CircuitComponents;
  engine::Ref<engine::RectTransform> _RectTransform_Magnifier, _RectTransform_Canvas, _RectTransform_CircuitComponentList;
  engine::Ref<engine::ScrollRect> _ScrollRect_CircuitComponentList;
  // The part templates in the order of the list's buttons (screen data), and the buttons found.
  std::vector<std::shared_ptr<engine::Template>> circuitComponentList;
  std::vector<DraggingCircuitComponent*> circuitComponentButtons;

  SimulatorView();
  ~SimulatorView() override;

  CircuitView* circuitView() const;
  CircuitController* circuitController() const { return _circuitController.get(); }
  SimulatorController* simulatorController() const { return _simulatorController.get(); }
  CircuitCameraController* circuitCameraController() const { return _circuitCameraController.get(); }
  CircuitGraphController* circuitGraphController() const { return _circuitGraphController.get(); }
  // The live part templates made from circuitComponentList, kept under an inactive holder.
  const std::vector<CircuitComponent*>& circuitComponentTemplates() const { return _circuitComponentTemplates; }

  // A create command for the template; the view's selected part (the new one).
  CircuitComponent* OnComponentButtonDown(CircuitComponent* partTemplate);
  // The magnifier panel at the world point's place on the root canvas, shifted by MAGNIFIER_OFFSET.
  void SetMagnifierPosition(engine::Vector3 position);
  void SetMagnifierState(bool state);
  void ShowCircuitComponentList();
  void HideCircuitComponentList();
  void OnClickExit();
  void OnClickSendFeedback();
  // The feedback mail's address: "mailto:" + the support address with the escaped subject and body.
  static std::string FeedbackMailUrl();
  void OnClickBack() {}
  void OnClickCode() {}

  void Awake() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

 private:
  void LinkChildren();
  void AttachHandlers();
  void CreateControllers();
  void SetUpBoards();
  void SetUpPartButtons();
  float CanvasHeight() const;
  float ListPanelHeight() const;

  engine::Ref<CircuitView> _circuitView;  // the scene object named "CircuitView"
  std::unique_ptr<CircuitController> _circuitController;
  std::unique_ptr<SimulatorController> _simulatorController;
  std::unique_ptr<CircuitCameraController> _circuitCameraController;
  std::unique_ptr<CircuitGraphController> _circuitGraphController;
  std::vector<CircuitComponent*> _circuitComponentTemplates;
};

}  // namespace Simulation_2D
