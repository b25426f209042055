// The hamburger game page PAGE_HAMBURGER_GAME (key 8): widgets bound by child path, the conveyor laid
// out from the width of its first belt, order slot 0 waiting above the machine window, and the page's
// own animations (tutorial-clear pulse, countdown, order slide, conveyor, faces).
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "games/hamburger/HamburgerComboView.h"
#include "games/hamburger/screens/HamburgerBlocks.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Ref.h"
#include "platform/tween/Tween.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Slider.h"

namespace KIVO {

class Page_HamburgerGame : public Frame {
 public:
  static constexpr float COUNTDOWN_BEAT = 0.5f;
  static constexpr float COUNTDOWN_SECONDS = 2.3f;
  static constexpr float ORDER_SLIDE_SECONDS = 0.5f;
  static constexpr float CONVEYOR_SECONDS = 1;
  static constexpr float FACE_SECONDS = 1;

  std::function<void()> OnClickBack, OnClickSubmit, OnClickDeleteAll, OnClickTutorialClear;

  engine::Ref<DesignSystem::CustomButton> button_back, button_submit, button_deleteAll, button_tutorialClear;
  engine::Ref<engine::Image> image_tutorialClear;
  engine::Ref<engine::Text> text_time, text_score;
  engine::Ref<engine::Slider> slider_time;
  engine::Ref<engine::Transform> orderArea;
  std::array<engine::Ref<engine::Transform>, 2> orderHamburgerArea, userHamburgerArea;
  engine::Ref<HamburgerBlockDropSpace> blockCodingSpace;
  engine::Ref<engine::Transform> blockCodingBox;
  std::array<engine::Ref<engine::Transform>, 4> conveyorBelts;
  std::array<engine::Ref<engine::Transform>, 5> conveyorWheels;
  engine::Ref<engine::Image> image_success, image_failed, image_gameStart;
  engine::Ref<engine::GameObject> clickStopper;
  HamburgerComboView comboView;  // the order machine images and the combo badge

  bool isPlayingConveyerAnim = false;
  float conveyerWidth = 0, userHamburgerAreaPosX = 0, orderHamburgerAreaPosY = 0, orderHamburgerAreaHeight = 0;
  std::optional<engine::Tween> clearAnimTween;

  void Initialize() override;
  void OnDestroy() override;

  void SetTime(const std::string& text);
  void SetScore(int score);
  void SetGameButtonsInteractable(bool interactable);
  void PlayTutorialClearAnim();
  engine::Task<> HideTutorial();
  // The 2.3 s countdown: three ready beats, the start beat, the grow and the exit to the right.
  engine::Sequence PlayGameStartAnim();
  void PlayOrderAnim(int index);
  void PlayConveyorAnim(int index);
  void ResetUserArea(int index);
  void PlaySuccessAnim() { PlayFace(image_success.Get()); }
  void PlayFailedAnim() { PlayFace(image_failed.Get()); }

 private:
  void PlayFace(engine::Image* face);
  void LayOutConveyor();
};

}  // namespace KIVO
