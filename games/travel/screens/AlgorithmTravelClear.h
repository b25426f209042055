// The clear popup POPUP_ALGORITHM_TRAVEL_CLEAR: "Perfect!" with the lit star for three stars, "Great!"
// otherwise; next (on the last round labelled "button_AlgorithmTravel_Back") and replay run the
// runner's actions, then close with a refresh of the game page.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

class Popup_AlgorithmTravelClear : public Frame {
 public:
  static constexpr const char* BACK_LABEL_KEY = "button_AlgorithmTravel_Back";

  std::function<void()> OnClickNext, OnClickReplay;
  engine::Ref<Typography> txt_clear, txt_stage;
  engine::Ref<DesignSystem::CustomButton> btn_replay, btn_next;
  engine::Ref<engine::Image> img_clearStar;
  std::shared_ptr<engine::Sprite> deactivateStarSprite, activateStarSprite;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void SetTextStage(const std::string& text);
  void SetTextClear(const std::string& text);
  void SetPerfactImage();
  void SetGreatImage();
  void SetNextButton();
};

// [stars, last round, round number, next action or none, replay action or none].
class Controller_AlgorithmTravelClear : public Controller {
 public:
  engine::Ref<Popup_AlgorithmTravelClear> popup_AlgorithmTravelClear;
  std::function<void()> NextButtonDelegate, ReplayButtonDelegate;

  Frame* GetFrame() const override { return popup_AlgorithmTravelClear.Get(); }
  void SetFrame(Frame* frame) override {
    popup_AlgorithmTravelClear =
        engine::Ref<Popup_AlgorithmTravelClear>(dynamic_cast<Popup_AlgorithmTravelClear*>(frame));
  }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnClickNext() { RunThenClose(NextButtonDelegate); }
  void OnClickReplay() { RunThenClose(ReplayButtonDelegate); }

 private:
  static void RunThenClose(std::function<void()> action);
};

}  // namespace KIVO
