// The view of the guided circuit-assembly lesson (PAGE_CIRCUIT_ASSEMBLE): the navigation buttons, the
// progress bar, the guide box (text, picture, its button), the wiring panel with its rows and the mascot
// button that opens it. Its widgets come from the template; the guide picture, the wiring image, the
// slider and the guide text are looked up under them, and the grey material loads in the background.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Frame.h"
#include "app/ui/effects/Animations.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "circuits/lesson/players/CircuitAssemble.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/device/render/Material.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class WiringInfoRow;

// What DisableNextPrevButton does to replay, previous and next.
enum class ButtonStatus {
  INACTIVE_BOTH = 0,  // all three off
  INACTIVE_NEXT = 1,  // replay and next off, previous unchanged
  INACTIVE_PREV = 2,  // replay and previous off, next unchanged
  ACTIVE_BOTH = 3,    // all three on
};

class Page_CircuitAssemble : public Frame {
 public:
  static constexpr const char* GRAY_MATERIAL = "Materials/Common/mat_grayScale";
  static constexpr float ROW_RADIUS = 30;

  std::function<void()> OnClickBack, OnClickAllParts, OnClickNext, OnClickPrev, OnClickReplay, OnClickCheck,
      OnClickWiringPopup, OnClickTek;

  engine::Ref<engine::GameObject> wiring;  // the wiring panel
  engine::Ref<DesignSystem::CustomButton> btn_back, btn_replay, btn_allParts, btn_next, btn_prev, btn_wiringPopup,
      btn_tek, btn_guide;
  engine::Ref<engine::Transform> slider_progress, tr_guide, tr_guideText, tr_guideImage, tr_wiringImage;
  engine::Ref<GrayScale> tekGrayScale;
  engine::Ref<Typography> txt_ok;
  engine::Ref<engine::GameObject> go_infoRow;  // the row template

  // Looked up or loaded by Initialize.
  engine::Ref<engine::Image> image_guide, image_wiring;
  engine::Ref<engine::Slider> slider_steps;
  engine::Ref<Typography> text_guide;
  std::shared_ptr<engine::Material> mat_gray;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;

  void DisableNextPrevButton(ButtonStatus status);
  void SetGuideStatus(bool shown);
  // The localised text and button label; the picture at its pixel size as the layout's minimum, or
  // the picture hidden when there is none.
  void SetGuide(const std::string& textKey, std::shared_ptr<engine::Sprite> picture, const std::string& buttonKey);
  // When shown, the rows are rebuilt from infos; the panel is then shown or hidden (hidden rows stay).
  void SetWiring(const std::vector<LearningCourse::Common::WiringInfo>& infos, bool shown);
  void SetWiringPopup(bool shown);
  bool IsWiringShown() const;
  // coloured clears the grey effect; otherwise the grey material (none until it has loaded) is applied.
  void SetButtonTek(bool interactable, bool coloured);
  void HideButtonAllParts();
  void SetProgress(int value);
  // The rows now in the table, in order.
  std::vector<WiringInfoRow*> Rows() const;

 private:
  void LoadGrayMaterial();
};

}  // namespace KIVO
