// The view of the app-start page, the first screen: the tap-to-start button (hidden until start-up
// is complete), the version label and the download progress bar with its percentage.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class Page_AppStart : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_touchToStart;
  engine::Ref<Typography> txt_version;
  engine::Ref<Typography> txt_progress;
  engine::Ref<engine::Slider> slider_progress;
  std::function<void()> OnClickTapToStart;

  void Initialize() override;
  // The version label shows "v" followed by the version.
  void SetVersionText(const std::string& version);
  // The version label takes the palette's gray_100.
  void SetVersionTextColor();
  void SetProgressBar(bool active);
  void SetProgressTextActivate(bool active);
  void SetProgressSlider(float value);
  void SetProgressText(const std::string& text);
  // Shows the tap-to-start button (whatever the argument), sets the version colour and hides the
  // progress bar and its percentage.
  void SetButtonTapToStartActive(bool active);
  // Calls onComplete when an empty tween sequence completes, at the next tween update.
  void PlayOnLoadAnimation(std::function<void()> onComplete);
};

}  // namespace KIVO
