/*
 * Connects the page's buttons and inputs to the part selected in the assembly scene. OnOpen loads
 * the scene and looks up its two controllers; until then Selected() is null and State() reports
 * ASSEMBLE. A part from the parts list enters through OnCreateParts, which sets a creating state
 * and selects it, and check, cancel or delete brings the state back to ASSEMBLE. The selection
 * lives in the AssemblingController and the state in the InputController, while savedComponents
 * holds the confirmed parts that Reset has to remove.
 */
#include "circuits/assembly3d/page/Controller_3DSimulation.h"

#include <algorithm>

#include "app/framework/UIManager.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "circuits/assembly3d/page/SimulationPartsList.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "circuits/assembly3d/parts/StaticCircuitComponent.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/render/Renderer.h"

namespace Circuit {

using Assembling::CircuitComponent;
using Core::CIRCUIT_STATE;
using Core::COMPONENT_ENUM;
using KIVO::UIManager;
using KIVO::UtilMethod;

namespace {

// Gives null when either the object or its component is absent; the reference built from it is
// then empty, and the methods that use it test for that.
template <class T>
T* OnSceneObject(const char* name) {
  engine::GameObject* object = engine::GameObject::Find(name);
  return object ? object->GetComponent<T>() : nullptr;
}

// The same two kinds for which OnClickColor opens a palette.
bool IsWire(const CircuitComponent* part) {
  return part->ComponentEnum() == COMPONENT_ENUM::COLOR_SELECT_TEN ||
         part->ComponentEnum() == COMPONENT_ENUM::COLOR_SELECT_SIX;
}

}  // namespace

void Controller_3DSimulation::Initialize() {
  Page_3DSimulation* view = page();
  if (!view) return;
  engine::Ref<Controller_3DSimulation> self(this);
  // Wraps a member function as a callback that does nothing once the controller is gone, so each
  // button needs only one line.
  auto call = [self](void (Controller_3DSimulation::*handler)()) {
    return [self, handler] {
      if (self) (self.Get()->*handler)();
    };
  };
  view->OnClickBack = call(&Controller_3DSimulation::OnClickBack);
  view->OnClickAndroidBackButton = call(&Controller_3DSimulation::OnClickBack);
  view->OnClickRefresh = call(&Controller_3DSimulation::OnClickRefresh);
  view->OnClickSave = [] {};  // nothing is stored
  view->OnClickPartsList = call(&Controller_3DSimulation::OnClickPartsList);
  view->OnClickFeedback = call(&Controller_3DSimulation::OnClickFeedback);
  view->OnClickColor = call(&Controller_3DSimulation::OnClickColor);
  view->OnClickMenu = call(&Controller_3DSimulation::OnClickMenu);
  view->OnClickDelete = call(&Controller_3DSimulation::OnClickDelete);
  view->OnClickCancel = call(&Controller_3DSimulation::OnClickCancel);
  view->OnClickCheck = call(&Controller_3DSimulation::OnClickCheck);
  view->OnResistanceInput = [self](const UI::BandMaterials& materials) {
    if (self) self->OnResistanceInput(materials);
  };
  view->OnPotentiometerInput = [self](const std::string& label) {
    if (self) self->OnPotentiometerInput(label);
  };
  // Both palettes report a material and a colour in the same way, so they share one callback.
  auto color = [self](const std::shared_ptr<engine::Material>& material, engine::Color c) {
    if (self) self->OnColorInput(material, c);
  };
  view->OnTenColorInput = color;
  view->OnSixColorInput = color;
}

void Controller_3DSimulation::OnOpen(const engine::Args&) {
  UIManager::Instance()->OpenLoading(LoadCircuitScene(), nullptr, nullptr);
}

engine::Task<> Controller_3DSimulation::LoadCircuitScene() {
  engine::Ref<Controller_3DSimulation> self(this);
  co_await KIVO::ResourceManager::Instance()->LoadSceneAsync(CIRCUIT_SCENE, nullptr);
  // The controller may disappear while the scene loads, so no member is touched after the wait
  // until this test has passed.
  if (!self) co_return;
  self->assemblingController =
      engine::Ref<Assembling::AssemblingController>(OnSceneObject<Assembling::AssemblingController>("AssemblyController"));
  self->inputController =
      engine::Ref<::Circuit::Controller::InputController>(OnSceneObject<::Circuit::Controller::InputController>("InputController"));
  // References from an earlier scene must not reach a later Reset.
  self->savedComponents.clear();
  // Has to follow the lookup of inputController, because SetState does nothing while that
  // reference is empty.
  self->SetState(CIRCUIT_STATE::ASSEMBLE);
}

// Reverses the switch-off made by OnClickPartsList.
void Controller_3DSimulation::OnRefresh() { SetInputActive(true); }

CircuitComponent* Controller_3DSimulation::Selected() const {
  return assemblingController ? assemblingController->selectedComponent.Get() : nullptr;
}

CIRCUIT_STATE Controller_3DSimulation::State() const {
  // ASSEMBLE is the fallback before the scene is ready.
  return inputController ? inputController->State() : CIRCUIT_STATE::ASSEMBLE;
}

void Controller_3DSimulation::SetState(CIRCUIT_STATE state) {
  if (inputController) inputController->SetState(state);
}

void Controller_3DSimulation::SetInputActive(bool active) {
  // Stops handle drags and camera motion by switching off the whole object; its finger listeners
  // are not removed by this.
  if (inputController) inputController->gameObject()->SetActive(active);
}

void Controller_3DSimulation::OnClickBack() {
  // The frame closes in the load's callback, so the page stays up until the lobby scene is there.
  KIVO::ResourceManager::Instance()
      ->LoadSceneAsync(LOBBY_SCENE, [] { UIManager::Instance()->CloseFrame(false); })
      .Forget();
}

void Controller_3DSimulation::OnClickRefresh() {
  engine::Ref<Controller_3DSimulation> self(this);
  std::function<void()> keep = [] { UIManager::Instance()->CloseFrame(false); };
  // Both answers close the popup; this one clears the scene first.
  std::function<void()> reset = [self] {
    if (self) self->Reset();
    UIManager::Instance()->CloseFrame(false);
  };
  UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_TWO_BTN_DEFAULT,
                       engine::Args{UtilMethod::GetLocalizedText("text_question_simulation_reset"),
                                    UtilMethod::GetLocalizedText("message__simulation_reset"),
                                    UtilMethod::GetLocalizedText("button_cancel"),
                                    UtilMethod::GetLocalizedText("button_reset"), keep, reset,
                                    KIVO::Enum::POPUP_NILOTEK_IMAGE_TYPE::QUESTION_TEK})
      .Forget();
}

void Controller_3DSimulation::OnClickPartsList() {
  if (CircuitComponent* s = Selected()) {
    // A part that cannot be confirmed where it is keeps the list from opening, and nothing
    // changes.
    if (!s->IsConfirmable()) return;
    // A part still being created is thrown away, while one that was already placed is only put
    // back.
    if (State() != CIRCUIT_STATE::ASSEMBLE) {
      // No null test is needed, since Selected() returns a part only when assemblingController is
      // set.
      assemblingController->OnDeleteComponent();
      SetState(CIRCUIT_STATE::ASSEMBLE);
    } else {
      s->SetModelBack();
    }
  }
  SetInputActive(false);
  engine::Ref<Controller_3DSimulation> self(this);
  // Travels to the list page as an argument and brings the chosen part back here.
  PartCreated created = [self](CircuitComponent* part) {
    if (self) self->OnCreateParts(part);
  };
  UIManager::Instance()->OpenPageAsync(KIVO::FRAME_KEY::PAGE_SIMULATION_PART_LIST, engine::Args{created}).Forget();
}

void Controller_3DSimulation::OnClickFeedback() {
  UIManager::Instance()
      ->OpenPopupAsync(KIVO::FRAME_KEY::POPUP_SURVEY,
                       engine::Args{SURVEY_ID, UtilMethod::GetLocalizedText("text_Free_Circuit_Assemble"), nullptr})
      .Forget();
}

void Controller_3DSimulation::OnClickColor() {
  CircuitComponent* s = Selected();
  Page_3DSimulation* view = page();
  if (!s || !view) return;
  // Other kinds of part match neither test and open no palette.
  if (s->ComponentEnum() == COMPONENT_ENUM::COLOR_SELECT_TEN) view->SetTenColorSetting();
  if (s->ComponentEnum() == COMPONENT_ENUM::COLOR_SELECT_SIX) view->SetSixColorSetting();
}

void Controller_3DSimulation::OnClickMenu() {
  Page_3DSimulation* view = page();
  if (!Selected() || !view) return;
  view->SetComponentSetting(!view->IsComponentSettingShown());
}

void Controller_3DSimulation::OnClickCheck() {
  CircuitComponent* s = Selected();
  // Leaves the selection and the state as they are, so the user can go on adjusting the part.
  if (!s || !s->IsConfirmable()) return;
  // A plug-in part takes its own route. Any other part is saved only while it is being created, so
  // confirming a moved part later does not list it twice.
  if (auto* plugIn = dynamic_cast<Assembling::InferiorComponent*>(s))
    plugIn->SetInferiorToSuperior();
  else if (State() != CIRCUIT_STATE::ASSEMBLE)
    savedComponents.emplace_back(s);
  assemblingController->OnClickCheck();
  // Comes last because the branch above still needs the creating state.
  SetState(CIRCUIT_STATE::ASSEMBLE);
}

void Controller_3DSimulation::OnClickCancel() {
  CircuitComponent* s = Selected();
  if (!s) return;
  // In ASSEMBLE the part existed before this edit and returns to its place; in a creating state it
  // was never confirmed, so it is deleted.
  if (State() == CIRCUIT_STATE::ASSEMBLE) {
    s->SetModelBack();
  } else {
    assemblingController->OnDeleteComponent();
    SetState(CIRCUIT_STATE::ASSEMBLE);
  }
}

void Controller_3DSimulation::OnClickDelete() {
  CircuitComponent* s = Selected();
  if (!s) return;
  // Done before the delete, while the pointer still identifies the part; a part that was never
  // saved matches nothing.
  std::erase_if(savedComponents, [s](const engine::Ref<CircuitComponent>& saved) { return saved.Get() == s; });
  assemblingController->OnDeleteComponent();
  SetState(CIRCUIT_STATE::ASSEMBLE);
}

void Controller_3DSimulation::OnResistanceInput(const UI::BandMaterials& materials) {
  auto* resistor = dynamic_cast<Assembling::StaticCircuitComponent*>(Selected());
  // The cast also turns an empty selection into null, so one test covers no part, another type and
  // another kind.
  if (!resistor || resistor->ComponentEnum() != COMPONENT_ENUM::RESISTANCE) return;
  std::vector<std::shared_ptr<engine::Material>> body = resistor->BodyMaterials();
  // Slot 0 is the body itself; the three bands follow it.
  if (body.size() < 4) body.resize(4);
  // Fills slots 1 to 3 from materials 0 to 2. A list of one material has grown to four by now, and
  // entries past slot 3 stay. The changes are in a local vector, so they must be handed back to
  // the resistor.
  for (size_t i = 0; i < 3; ++i) body[i + 1] = materials[i];
  resistor->SetBodyMaterials(std::move(body));
}

void Controller_3DSimulation::OnPotentiometerInput(const std::string& label) {
  CircuitComponent* s = Selected();
  // The label applies only if the selected part is a potentiometer at the moment it arrives.
  if (!s || s->ComponentEnum() != COMPONENT_ENUM::POTENTIOMETER) return;
  if (auto* text = s->gameObject()->GetComponentInChildren<engine::TextMesh3D>(true)) text->text = label;
}

void Controller_3DSimulation::OnColorInput(const std::shared_ptr<engine::Material>& material, engine::Color color) {
  CircuitComponent* s = Selected();
  if (!s || !IsWire(s)) return;
  auto* setter = s->gameObject()->GetComponent<Assembling::ColorSetter>();
  // The part itself is tried first, then its children.
  if (!setter) setter = s->gameObject()->GetComponentInChildren<Assembling::ColorSetter>(true);
  if (setter) setter->SetColor(material);
  if (Page_3DSimulation* view = page()) view->SetColorButtonImage(color);
}

void Controller_3DSimulation::OnCreateParts(CircuitComponent* part) {
  if (!part) return;
  SetInputActive(true);
  // The type decides what a tap does next: nothing for a movable part, choosing pins for a static
  // one.
  if (part->Type() == Core::COMPONENT_TYPE::DYNAMIC) {
    SetState(CIRCUIT_STATE::CREATE_DYNAMIC);
  } else {
    SetState(CIRCUIT_STATE::CREATE_STATIC);
    if (inputController) {
      engine::Ref<Assembling::StaticCircuitComponent> laid(dynamic_cast<Assembling::StaticCircuitComponent*>(part));
      // Replaces the callback of the part laid before, so pins go only to the newest one. If the
      // cast failed, the reference is empty and a chosen pin has no effect.
      inputController->OnPinSelected = [laid](engine::GameObject* pin) {
        if (laid) laid->OnPinSelected(pin);
      };
    }
  }
  engine::Ref<Controller_3DSimulation> self(this);
  part->OnSetUI = [self](CircuitComponent* c, bool shown) {
    if (self) self->OnSetUI(c, shown);
  };
  part->OnSelcted = [self](CircuitComponent* c) {
    if (self) self->OnCircuitComponentSelected(c);
  };
  // Must come last: Select reports back through OnSelcted, and OnSetUI reads the state, so both
  // callbacks and the state have to be in place.
  part->Select();
}

void Controller_3DSimulation::OnCircuitComponentSelected(CircuitComponent* part) {
  if (!assemblingController) return;
  CircuitComponent* before = Selected();
  // Only one part is selected at a time. Selecting the same part again must not deselect it.
  if (before && before != part) before->Deselect();
  assemblingController->selectedComponent = engine::Ref<CircuitComponent>(part);
}

void Controller_3DSimulation::OnSetUI(CircuitComponent* part, bool shown) {
  if (Page_3DSimulation* view = page()) view->SetComponentArea(part, shown, State());
  // The handles appear for movable parts only; showing a static part hides them.
  if (assemblingController) assemblingController->SetMovers(shown && part->Type() == Core::COMPONENT_TYPE::DYNAMIC);
}

void Controller_3DSimulation::Reset() {
  if (CircuitComponent* s = Selected()) {
    // Deselected while it still exists, since it may be deleted just below or in the loop over the
    // saved parts.
    s->Deselect();
    if (assemblingController) assemblingController->SetMovers(false);
    // A part still being created is not yet in savedComponents, so the loop would miss it.
    if (State() != CIRCUIT_STATE::ASSEMBLE) s->Delete();
    assemblingController->selectedComponent = {};
    SetState(CIRCUIT_STATE::ASSEMBLE);
  }
  // References whose part is already gone are skipped, and the list is emptied only after the
  // loop.
  for (const engine::Ref<CircuitComponent>& saved : savedComponents)
    if (saved) saved->Delete();
  savedComponents.clear();
}

}  // namespace Circuit
