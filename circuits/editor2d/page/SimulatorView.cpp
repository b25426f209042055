// The simulator screen's set-up, its buttons, the part list's slides, the magnifier panel and the
// feedback mail.
#include "circuits/editor2d/page/SimulatorView.h"

#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/resources/ResourceManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "circuits/editor2d/commands/CircuitController.h"
#include "circuits/editor2d/commands/CircuitView.h"
#include "circuits/editor2d/input/CircuitCameraController.h"
#include "circuits/editor2d/input/DraggingCircuitComponent.h"
#include "circuits/editor2d/model/CircuitGraphController.h"
#include "circuits/editor2d/page/SimulatorController.h"
#include "platform/camera/Camera.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/net/UrlEncoding.h"
#include "platform/templates/Instantiate.h"
#include "platform/tween/TweenTargets.h"
#include "platform/ui/canvas/RectTransformUtility.h"

namespace Simulation_2D {
namespace {

using KIVO::GameObjectExtension;

// URL escaping, then every "+" (a blank) written "%20", which mail apps read as a blank.
std::string EscapeForMail(std::string_view text) {
  std::string escaped = engine::net::EscapeURL(text);
  std::string out;
  out.reserve(escaped.size());
  // A plus in the source text has already been escaped by EscapeURL, so each "+" met here stands
  // for a blank. The result can outgrow the reserved size, by two characters for each blank.
  for (char c : escaped) c == '+' ? out += "%20" : out += c;
  return out;
}

void SetActive(const engine::Ref<engine::Button>& button, bool active) {
  if (button) button->gameObject()->SetActive(active);
}

}  // namespace

SimulatorView::SimulatorView() = default;
// Defaulted here and not in the header, where the controllers are only forward-declared: the
// unique_ptr members need the complete types to delete them.
SimulatorView::~SimulatorView() = default;

void SimulatorView::Fields(engine::FieldVisitor& v) { v.Field("circuitComponentList", circuitComponentList); }

CircuitView* SimulatorView::circuitView() const { return _circuitView.Get(); }

// The order matters. Handlers can only be attached to buttons that are already linked, the
// controllers take the circuit view found while linking, the boards are given those controllers,
// and the part buttons need the linked list panel and canvas for their drag distance.
void SimulatorView::Awake() {
  LinkChildren();
  AttachHandlers();
  CreateControllers();
  SetUpBoards();
  SetUpPartButtons();
}

// The canvas outlives the screen (it belongs to the scene): it must not reach the controllers this
// screen owns once they are gone.
void SimulatorView::OnDestroy() {
  if (CircuitView* view = _circuitView.Get()) {
    view->SetServices(nullptr, nullptr, nullptr);
    view->SetEnabled(false);
  }
}

void SimulatorView::LinkChildren() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "CircuitGround", _Button_CircuitGround);
  GameObjectExtension::LinkComponent(root, "TopBar/Btn_ic_circle_Exit", _Button_Exit);
  GameObjectExtension::LinkComponent(root, "TopBar/Btn_text_none_hypertext_FeedBack", _Button_SendFeedback);
  GameObjectExtension::LinkComponent(root, "Btn_ic_circle_Undo", _Button_Undo);
  GameObjectExtension::LinkComponent(root, "Btn_ic_circle_Redo", _Button_Redo);
  GameObjectExtension::LinkComponent(root, "Btn_ic_circle_Rotate", _Button_Rotate);
  GameObjectExtension::LinkComponent(root, "Button_Delete", _Button_Delete);
  GameObjectExtension::LinkComponent(root, "CircuitComponentList/Button_ShowList", _Button_ShowList);
  GameObjectExtension::LinkComponent(root, "CircuitComponentList/Button_HideList", _Button_HideList);
  GameObjectExtension::LinkComponent(root, "Button_HideTutorial", _Button_HideTutorial);
  GameObjectExtension::LinkComponent(root, "CircuitComponentList", _Transform_CircuitComponentList);
  // The same child is linked a second time as a RectTransform, because its rect gives the panel
  // height and the slides move it.
  GameObjectExtension::LinkComponent(root, "CircuitComponentList", _RectTransform_CircuitComponentList);
  GameObjectExtension::LinkComponent(root, "CircuitComponentList/ScrollRect_List", _ScrollRect_CircuitComponentList);
  GameObjectExtension::LinkComponent(root, "CircuitComponentList/ScrollRect_List/Contents", _Transform_CircuitComponents);
  GameObjectExtension::LinkComponent(root, "Magnifier", _RectTransform_Magnifier);
  // The screen root doubles as the canvas rectangle. If it is not a RectTransform this stays null,
  // CanvasHeight() returns 0 and the magnifier is not moved.
  _RectTransform_Canvas = dynamic_cast<engine::RectTransform*>(root);
  // The canvas is a scene object outside this screen, so it is looked up by name and not by child
  // path. When it is missing the error is logged and set-up goes on with a null view, which is why
  // later methods test _circuitView before using it.
  engine::GameObject* view = engine::GameObject::Find("CircuitView");
  _circuitView = view ? view->GetComponent<CircuitView>() : nullptr;
  if (!_circuitView) engine::Log::Error(gameObject()->name + ": the scene has no \"CircuitView\" with its circuit view");
}

// Each listener holds a Ref to the screen and resolves it at the moment of the press, so a press
// that finds no screen does nothing. Buttons that were not linked are skipped, leaving the others
// working.
void SimulatorView::AttachHandlers() {
  engine::Ref<SimulatorView> self(this);
  auto bind = [self](const engine::Ref<engine::Button>& button, std::function<void(SimulatorView&)> press) {
    if (!button) return;
    button->onClick.AddListener([self, press] {
      if (SimulatorView* view = self.Get()) press(*view);
    });
  };
  bind(_Button_CircuitGround, [](SimulatorView& v) { v.HideCircuitComponentList(); });
  bind(_Button_Exit, [](SimulatorView& v) { v.OnClickExit(); });
  bind(_Button_SendFeedback, [](SimulatorView& v) { v.OnClickSendFeedback(); });
  // The controller is tested at press time because the handlers are attached before
  // CreateControllers has made it. Redo, rotate and delete do the same.
  bind(_Button_Undo, [](SimulatorView& v) {
    if (v._circuitController) v._circuitController->OnClickUndoButton();
  });
  bind(_Button_Redo, [](SimulatorView& v) {
    if (v._circuitController) v._circuitController->OnClickRedoButton();
  });
  bind(_Button_Rotate, [](SimulatorView& v) {
    if (v._circuitController) v._circuitController->RotateComponent();
  });
  bind(_Button_Delete, [](SimulatorView& v) {
    if (v._circuitController) v._circuitController->RemoveCircuitComponent();
  });
  bind(_Button_ShowList, [](SimulatorView& v) { v.ShowCircuitComponentList(); });
  bind(_Button_HideList, [](SimulatorView& v) { v.HideCircuitComponentList(); });
  // The tutorial button hides itself; nothing in this class shows it again.
  bind(_Button_HideTutorial, [](SimulatorView& v) { SetActive(v._Button_HideTutorial, false); });
}

// Builds the controllers around the same circuit view, which may be null. The command and camera
// controllers also receive this screen, so its linked children must be in place before they are
// initialized.
void SimulatorView::CreateControllers() {
  CircuitView* view = _circuitView.Get();
  _circuitController = std::make_unique<CircuitController>(view, this);
  _circuitController->Initialize();
  _simulatorController = std::make_unique<SimulatorController>(view);
  _simulatorController->Initialize();
  _circuitCameraController = std::make_unique<CircuitCameraController>(this, view);
  _circuitCameraController->Initialize();
  _circuitGraphController = std::make_unique<CircuitGraphController>(view);
  // The graph controller has no Initialize call here, so the view is told about it directly.
  if (view) view->SetCircuitGraphController(_circuitGraphController.get());
}

// The boards already on the canvas get the editor's services and their pins, as created parts do.
void SimulatorView::SetUpBoards() {
  CircuitView* view = _circuitView.Get();
  if (!view) return;
  // Parts may sit in either group. Only direct children are looked at, and those without a
  // CircuitComponent are passed over.
  for (engine::Transform* group : {view->deselectedGroup(), view->selectedGroup()}) {
    if (!group) continue;
    for (int i = 0; i < group->childCount(); ++i)
      if (auto* part = group->GetChild(i)->GetComponent<CircuitComponent>()) {
        // The services go in before the pins are made, so they are already set while
        // InitializePins runs.
        part->SetServices(_circuitCameraController.get(), _circuitController.get(), _circuitGraphController.get());
        part->InitializePins();
      }
  }
}

// Makes one live template per entry of circuitComponentList, then pairs the list's buttons with
// them by position and gives each button its drag distance, the scroll list and a callback that
// creates a part.
void SimulatorView::SetUpPartButtons() {
  // The templates live, inactive, under the screen, so that each create copies a whole part.
  engine::GameObject* holder = engine::GameObject::Create("CircuitComponentTemplates", gameObject());
  // Switched off before any copy is placed under it, so that no template becomes active in the
  // scene.
  holder->SetActive(false);
  for (const auto& partTemplate : circuitComponentList) {
    CircuitComponent* part = nullptr;
    if (partTemplate)
      part = engine::Instantiate(*partTemplate, holder->transform())->GetComponent<CircuitComponent>();
    // An empty entry still adds a null part. Dropping it would shift every later template onto the
    // wrong button.
    _circuitComponentTemplates.push_back(part);
  }
  if (!_Transform_CircuitComponents) return;
  const float height = CanvasHeight();
  // Converts the panel's height from canvas units to screen pixels. A 300-unit panel on a
  // 1080-unit canvas gives 300 on a 1080-pixel screen and 600 on a 2160-pixel one. A canvas height
  // of 0 gives 0 and avoids the division.
  const float distance = height > 0 ? static_cast<float>(engine::Screen::height()) / height * ListPanelHeight() : 0;
  engine::Ref<SimulatorView> self(this);
  size_t i = 0;
  for (DraggingCircuitComponent* button : _Transform_CircuitComponents->GetComponentsInChildren<DraggingCircuitComponent>()) {
    circuitComponentButtons.push_back(button);
    button->_distanceToCreateComponent = distance;
    button->_ScrollRect_CircuitComponentList = _ScrollRect_CircuitComponentList;
    // The pairing is by index alone, so the order of the buttons under Contents must match the
    // order of circuitComponentList. Buttons beyond the end of the list get a null template.
    button->_circuitComponent = i < _circuitComponentTemplates.size() ? _circuitComponentTemplates[i] : nullptr;
    // The button gets back the part that was just created, or null when the screen can no longer
    // be reached.
    button->OnClickComponentAction = [self](CircuitComponent* partTemplate) -> CircuitComponent* {
      SimulatorView* view = self.Get();
      return view ? view->OnComponentButtonDown(partTemplate) : nullptr;
    };
    ++i;
  }
}

// The new part is not returned by the command but read from the view's selection straight
// afterwards. This relies on the command having created and selected the part by the time
// SetCreateComponentCommand returns. Without a controller or a view nothing is created and the
// result is null.
CircuitComponent* SimulatorView::OnComponentButtonDown(CircuitComponent* partTemplate) {
  if (!_circuitController || !_circuitView) return nullptr;
  _circuitController->SetCreateComponentCommand(partTemplate);
  return _circuitView->SelectedComponent();
}

float SimulatorView::CanvasHeight() const { return _RectTransform_Canvas ? _RectTransform_Canvas->rect().height : 0; }

float SimulatorView::ListPanelHeight() const {
  return _RectTransform_CircuitComponentList ? _RectTransform_CircuitComponentList->rect().height : 0;
}

// Goes from world to screen pixels through the main camera, then from pixels to the root canvas's
// local space. If the panel, canvas or camera is missing, or the conversion fails, the panel stays
// where it was.
void SimulatorView::SetMagnifierPosition(engine::Vector3 position) {
  engine::RectTransform* panel = _RectTransform_Magnifier.Get();
  engine::Camera* camera = engine::Camera::main();
  if (!panel || !_RectTransform_Canvas || !camera) return;
  const engine::Vector3 screen = camera->WorldToScreenPoint(position);
  engine::Vector2 local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(_RectTransform_Canvas.Get(), {screen.x, screen.y},
                                                                        nullptr, local))
    return;
  const engine::Vector2 at = local + MAGNIFIER_OFFSET;
  // The panel is a direct child of the root, so a point in the root's local space can serve as its
  // local position. A local point of (100, 50) puts it at (-100, 250), up and to the left of the
  // point.
  panel->SetLocalPosition({at.x, at.y, 0});
}

void SimulatorView::SetMagnifierState(bool state) {
  if (_RectTransform_Magnifier) _RectTransform_Magnifier->gameObject()->SetActive(state);
}

// Slides the panel to half the canvas height below the origin, y = -540 for a 1080-unit canvas.
// The buttons switch at once, without waiting for the slide, and the ground button becomes active
// so that a press beside the list can close it.
void SimulatorView::ShowCircuitComponentList() {
  if (CircuitView* view = _circuitView.Get()) view->isScrollBlocked = true;
  if (_RectTransform_CircuitComponentList)
    engine::tween::LocalMoveY(_RectTransform_CircuitComponentList.Get(), -(CanvasHeight() * 0.5f), LIST_SLIDE_SECONDS);
  SetActive(_Button_ShowList, false);
  SetActive(_Button_HideList, true);
  SetActive(_Button_CircuitGround, true);
}

// The target is the shown position lowered by all but 50 units of the panel. With a 1080-unit
// canvas and a 300-unit panel that is -(540 + 300 - 50) = -790, which is 250 below the shown -540.
// Both the hide button and the ground button end here, and the target does not depend on the
// panel's current place.
void SimulatorView::HideCircuitComponentList() {
  if (CircuitView* view = _circuitView.Get()) view->isScrollBlocked = false;
  if (_RectTransform_CircuitComponentList)
    engine::tween::LocalMoveY(_RectTransform_CircuitComponentList.Get(),
                              -(CanvasHeight() * 0.5f + ListPanelHeight() - HIDDEN_LIST_SHOWN_HEIGHT), LIST_SLIDE_SECONDS);
  SetActive(_Button_ShowList, true);
  SetActive(_Button_HideList, false);
  SetActive(_Button_CircuitGround, false);
}

// The lobby load is only started here, and the page is closed in the same press without waiting
// for it. Passing false closes the page without refreshing the one it returns to.
void SimulatorView::OnClickExit() {
  KIVO::ResourceManager::Instance()->LoadSceneAsync("Scenes/Lobby", nullptr).Forget();
  KIVO::UIManager::Instance()->CloseFrame(false);
}

void SimulatorView::OnClickSendFeedback() { engine::Application::OpenURL(FeedbackMailUrl()); }

// Needs a current AppConfig, from which the address is taken as it stands. Only the subject and
// body are escaped, so the "?subject=" and "&body=" separators keep their meaning while any such
// characters inside the texts do not.
std::string SimulatorView::FeedbackMailUrl() {
  const std::string subject = KIVO::UtilMethod::GetLocalizedText("message_popup_ask");
  // The device lines are joined on before escaping, so their line breaks, colons and blanks are
  // encoded too: "Pixel 7" becomes "Pixel%207".
  const std::string body = KIVO::UtilMethod::GetLocalizedText("message_send_simulation_feedback") +
                           "\n\r\n\r\n\r\n\r________\n\rDevice Model : " + engine::SystemInfo::deviceModel() +
                           "\n\rDevice OS : " + engine::SystemInfo::operatingSystem() + "\n\r________";
  return "mailto:" + KIVO::AppConfig::Current()->supportMailAddress + "?subject=" + EscapeForMail(subject) +
         "&body=" + EscapeForMail(body);
}

}  // namespace Simulation_2D
