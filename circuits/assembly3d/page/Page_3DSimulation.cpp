/*
 * Finds the page's widgets by child path, passes their clicks and values to the page's
 * std::function members, and shows or hides widgets for the selected part. Initialize has to run
 * first, because the other methods work on the references it fills and skip those that stayed
 * empty. SetComponentArea picks the setting panel that suits a part and stores it in
 * gmo_currentSetting, and SetComponentSetting and IsComponentSettingShown then act on that stored
 * panel without knowing the part.
 */
#include "circuits/assembly3d/page/Page_3DSimulation.h"

#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "circuits/assembly3d/parts/ColorSetter.h"
#include "platform/core/objects/GameObject.h"

namespace Circuit {

using Core::COMPONENT_ENUM;
using KIVO::GameObjectExtension;

void Page_3DSimulation::Initialize() {
  BindButtons();
  GameObjectExtension::LinkComponent(transform(), "btn_menu/img_hamburger", img_hamburger);
  GameObjectExtension::LinkComponent(transform(), "btn_color/img_color", img_color);
  GameObjectExtension::LinkComponent(transform(), "resistorSetting", resistorSetting);
  GameObjectExtension::LinkComponent(transform(), "potentiometerSetting", potentiometerSetting);
  GameObjectExtension::LinkComponent(transform(), "sixColorSetting", sixColorSetting);
  GameObjectExtension::LinkComponent(transform(), "tenColorSetting", tenColorSetting);
  // Comes after the links above, since BindPanels adds listeners only to panels that are already
  // found.
  BindPanels();
}

void Page_3DSimulation::BindButtons() {
  // Each row refers to the button field itself, so LinkComponent fills the page's member, and
  // names the action by member pointer, so no copy is taken of a function that may still be unset
  // at this point.
  const struct {
    const char* path;
    engine::Ref<DesignSystem::CustomButton>& button;
    Action Page_3DSimulation::*action;
  } buttons[] = {
      {"btn_back", btn_back, &Page_3DSimulation::OnClickBack},
      {"btn_refresh", btn_refresh, &Page_3DSimulation::OnClickRefresh},
      {"btn_save", btn_save, &Page_3DSimulation::OnClickSave},
      {"btn_partsList", btn_partsList, &Page_3DSimulation::OnClickPartsList},
      {"btn_feedback", btn_feedback, &Page_3DSimulation::OnClickFeedback},
      {"btn_color", btn_color, &Page_3DSimulation::OnClickColor},
      {"btn_menu", btn_menu, &Page_3DSimulation::OnClickMenu},
      {"btn_delete", btn_delete, &Page_3DSimulation::OnClickDelete},
      {"btn_cancel", btn_cancel, &Page_3DSimulation::OnClickCancel},
      {"btn_check", btn_check, &Page_3DSimulation::OnClickCheck},
  };
  for (const auto& b : buttons) {
    GameObjectExtension::LinkComponent(transform(), b.path, b.button);
    KIVO::BindClick(b.button.Get(), this, b.action);
  }
}

void Page_3DSimulation::BindPanels() {
  // The listeners hold a Ref and test it on each event. They also read the action at that moment,
  // so one assigned after Initialize is still called and an unset one is skipped.
  engine::Ref<Page_3DSimulation> self(this);
  if (resistorSetting)
    resistorSetting->OnValueInput.AddListener([self](const UI::BandMaterials& materials) {
      if (self && self->OnResistanceInput) self->OnResistanceInput(materials);
    });
  if (potentiometerSetting)
    potentiometerSetting->OnValueInput.AddListener([self](const std::string& label) {
      if (self && self->OnPotentiometerInput) self->OnPotentiometerInput(label);
    });
  // Builds the same listener for either palette; only the action member it reads differs.
  auto forward = [self](MaterialColorAction Page_3DSimulation::*action) {
    return [self, action](const std::shared_ptr<engine::Material>& material, engine::Color color) {
      if (self && (self.Get()->*action)) (self.Get()->*action)(material, color);
    };
  };
  if (tenColorSetting) tenColorSetting->OnValueInput.AddListener(forward(&Page_3DSimulation::OnTenColorInput));
  if (sixColorSetting) sixColorSetting->OnValueInput.AddListener(forward(&Page_3DSimulation::OnSixColorInput));
}

namespace {

void Show(const engine::Ref<DesignSystem::CustomButton>& button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}

template <class T>
engine::GameObject* ObjectOf(const engine::Ref<T>& component) {
  return component ? component->gameObject() : nullptr;
}

// A ColorSetter on the part's own object wins over one on a child. The result can be null, so
// callers must test it.
Assembling::ColorSetter* ColorSetterOf(Assembling::CircuitComponent* part) {
  if (auto* own = part->gameObject()->GetComponent<Assembling::ColorSetter>()) return own;
  return part->gameObject()->GetComponentInChildren<Assembling::ColorSetter>(true);
}

}  // namespace

// Handles both selecting (shown true) and deselecting (shown false). A null part changes nothing,
// not even the common buttons; a kind without settings changes only the common buttons.
void Page_3DSimulation::SetComponentArea(Assembling::CircuitComponent* part, bool shown, Core::CIRCUIT_STATE state) {
  if (!part) return;
  engine::GameObject* panel = nullptr;
  engine::Ref<DesignSystem::CustomButton>* extra = nullptr;
  Assembling::ColorSetting* palette = nullptr;
  switch (part->ComponentEnum()) {
    case COMPONENT_ENUM::COLOR_SELECT_TEN: palette = tenColorSetting.Get(); extra = &btn_color; break;
    case COMPONENT_ENUM::COLOR_SELECT_SIX: palette = sixColorSetting.Get(); extra = &btn_color; break;
    case COMPONENT_ENUM::RESISTANCE: panel = ObjectOf(resistorSetting); extra = &btn_menu; break;
    case COMPONENT_ENUM::POTENTIOMETER: panel = ObjectOf(potentiometerSetting); extra = &btn_menu; break;
    default: break;
  }
  if (palette) panel = palette->gameObject();
  if (extra) {
    // Selecting only remembers the panel and shows the button that opens it; the panel itself is
    // not opened here. Deselecting also closes it, so it does not stay on screen without its
    // button.
    gmo_currentSetting = engine::Ref<engine::GameObject>(panel);
    Show(*extra, shown);
    if (!shown && panel) panel->SetActive(false);
    // Gives the colour button the colour that the palette assigns to the part's current material,
    // so the button matches the part before anything is picked.
    if (palette && img_color)
      if (Assembling::ColorSetter* setter = ColorSetterOf(part))
        img_color->color = palette->GetColor(setter->CurrentMaterial().get());
  }
  SetCommonButton(shown, state);
}

// Delete needs the ASSEMBLE state as well as shown; cancel and check follow shown alone. With
// shown true in another state, the user gets cancel and check but no delete.
void Page_3DSimulation::SetCommonButton(bool shown, Core::CIRCUIT_STATE state) {
  Show(btn_delete, shown && state == Core::CIRCUIT_STATE::ASSEMBLE);
  Show(btn_cancel, shown);
  Show(btn_check, shown);
}

// Opens or closes the panel stored by SetComponentArea. The icon is tinted even when no panel is
// stored: about 0.59 grey (150/255) for shown, and the lighter 0.91 (232/255) for hidden.
void Page_3DSimulation::SetComponentSetting(bool shown) {
  if (gmo_currentSetting) gmo_currentSetting->SetActive(shown);
  const float grey = shown ? MENU_SHOWN_GREY : MENU_HIDDEN_GREY;
  if (img_hamburger) img_hamburger->color = engine::Color(grey, grey, grey, 1);
}

// Reads the panel's own active flag and gives false when no panel is stored.
bool Page_3DSimulation::IsComponentSettingShown() const {
  return gmo_currentSetting && gmo_currentSetting->activeSelf();
}

// Flips the palette's own active flag, then moves it to the colour button's position, so it opens
// there wherever the button currently sits. SetComponentArea stores the same object for a colour
// part, so IsComponentSettingShown reflects this toggle too.
void Page_3DSimulation::TogglePalette(Assembling::ColorSetting* palette) {
  if (!palette) return;
  engine::GameObject* object = palette->gameObject();
  object->SetActive(!object->activeSelf());
  if (btn_color) object->transform()->SetPosition(btn_color->transform()->position());
}

void Page_3DSimulation::SetTenColorSetting() { TogglePalette(tenColorSetting.Get()); }
void Page_3DSimulation::SetSixColorSetting() { TogglePalette(sixColorSetting.Get()); }

void Page_3DSimulation::SetColorButtonImage(engine::Color color) {
  if (img_color) img_color->color = color;
}

}  // namespace Circuit
