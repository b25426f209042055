// The theory video page PAGE_THEORY: the video area with its player and aspect-ratio fitter, a
// background button over it, the fading control group (play, pause) and back. The widgets come from
// the template; the page binds their clicks to its actions and fades the controls.
#pragma once

#include <functional>
#include <vector>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Routine.h"
#include "platform/device/video/VideoPlayer.h"
#include "platform/ui/canvas/Layout.h"
#include "platform/ui/graphics/Graphic.h"

namespace LearningCourse {

class Page_Theory : public KIVO::Frame {
 public:
  engine::Ref<engine::VideoPlayer> videoPlayer;
  std::function<void()> OnClickBack;
  std::function<void()> OnClickPause;
  std::function<void()> OnClickPlay;
  std::function<void()> OnClickBackground;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<DesignSystem::CustomButton> btn_pause;
  engine::Ref<DesignSystem::CustomButton> btn_play;
  engine::Ref<DesignSystem::CustomButton> btn_background;
  engine::Ref<engine::Transform> tr_btnGroup;
  engine::Ref<engine::RectTransform> rct_videoPlayGround;
  engine::Ref<engine::AspectRatioFitter> videoAspectRatioFitter;
  std::vector<engine::Ref<engine::Image>> buttonImages;
  float FADE_DURATION = 0.25f;
  float CRITERIA_SCREEN_WIDTH = 1920;
  float CRITERIA_SCREEN_HEIGHT = 1080;

  engine::VideoPlayer* VideoPlayer() const { return videoPlayer.Get(); }

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void SetPauseButton(bool show);
  void SetButtonGroup(bool show);
  void TogglePlayPauseButton();
  // Fades the controls in, keeps them 3 s unless the video is paused, then fades them out.
  engine::Routine ShowButtonGroup(bool show);
  // Sizes the video area to the page: see the cases in the .cpp.
  void FitVideoPlayGroundSize();
};

}  // namespace LearningCourse
