// The view of the free 3D circuit assembly page (PAGE_FREE_CIRCUIT_ASSEMBLE): the top buttons, the
// buttons that act on the selected part, the setting panels (resistor, potentiometer, the two
// palettes) and the operations that show what belongs to the selected part. Widgets are bound by
// child path; each click and panel event goes to its action when set.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "circuits/assembly3d/parts/CircuitComponent.h"
#include "circuits/assembly3d/settings/ColorSetting.h"
#include "circuits/assembly3d/settings/PotentiometerSetting.h"
#include "circuits/assembly3d/settings/ResistorSetting.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/graphics/Graphic.h"

namespace Circuit {

class Page_3DSimulation : public KIVO::Frame {
 public:
  using Action = std::function<void()>;
  using MaterialColorAction = std::function<void(const std::shared_ptr<engine::Material>&, engine::Color)>;
  // The menu icon's tint while its panel is shown and while it is hidden.
  static constexpr float MENU_SHOWN_GREY = 150.0f / 255, MENU_HIDDEN_GREY = 232.0f / 255;

  Action OnClickBack, OnClickRefresh, OnClickSave, OnClickPartsList, OnClickFeedback, OnClickColor, OnClickMenu,
      OnClickDelete, OnClickCancel, OnClickCheck;
  std::function<void(const UI::BandMaterials&)> OnResistanceInput;
  std::function<void(const std::string&)> OnPotentiometerInput;
  MaterialColorAction OnTenColorInput, OnSixColorInput;

  engine::Ref<engine::GameObject> gmo_currentSetting;
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_refresh, btn_save, btn_partsList, btn_feedback, btn_color,
      btn_menu, btn_delete, btn_cancel, btn_check;
  engine::Ref<engine::Image> img_hamburger, img_color;
  engine::Ref<UI::ResistorSetting> resistorSetting;
  engine::Ref<UI::PotentiometerSetting> potentiometerSetting;
  engine::Ref<Assembling::ColorSetting> sixColorSetting, tenColorSetting;

  void Initialize() override;

  void SetComponentArea(Assembling::CircuitComponent* part, bool shown, Core::CIRCUIT_STATE state);
  void SetCommonButton(bool shown, Core::CIRCUIT_STATE state);
  void SetComponentSetting(bool shown);
  bool IsComponentSettingShown() const;
  void SetTenColorSetting();
  void SetSixColorSetting();
  void SetColorButtonImage(engine::Color color);

 private:
  void BindButtons();
  void BindPanels();
  void TogglePalette(Assembling::ColorSetting* palette);
};

}  // namespace Circuit
