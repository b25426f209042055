// The satisfaction survey (POPUP_SURVEY), opened with [survey id (missing: 1), title, action after
// submitting (optional)]: a good or bad rating and a free answer, sent to "/user/surveys" after the
// popup has closed. Survey 2 shows as a page. Closing sends nothing and calls nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/graphics/Graphic.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class Popup_Survey : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> btn_close, btn_submit, btn_closePage;
  engine::Ref<engine::Toggle> toggle_good, toggle_bad;
  std::vector<engine::Ref<engine::Graphic>> graphics_good, graphics_bad;  // every graphic of each toggle
  engine::Ref<engine::InputField> inputField_response;
  engine::Ref<Typography> txt_title;
  engine::Ref<engine::Image> img_background;
  std::function<void()> OnClickClose, OnClickSubmit;
  std::function<void(bool)> OnChangedGood, OnChangedBad;

  void Initialize() override;
  void SetTitle(const std::string& title);
  // The page form: a white background, the page's close button in place of the popup's.
  void ShowAsPage();
  static void Tint(const std::vector<engine::Ref<engine::Graphic>>& graphics, engine::Color color);
};

class Model_Survey : public Model {
 public:
  static constexpr const char* SURVEY_PATH = "/user/surveys";
  void Initialize() override {}
  // Line feeds removed, POST with the user's token; 201 toasts "text_submitted_answer", anything
  // else "text_failed_submitted_answer".
  engine::Task<> SubmitFeedback(int surveyId, std::string response, bool isLike);
};

class Controller_Survey : public Controller {
 public:
  static constexpr int PAGE_SURVEY_ID = 2;

  bool isLike = false;
  int surveyId = 1;
  std::function<void()> onSubmit;

  Popup_Survey* popup_Survey() const { return dynamic_cast<Popup_Survey*>(GetFrame()); }
  Model_Survey* model_survey() const { return dynamic_cast<Model_Survey*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnChangedGood(bool isOn);
  void OnChangedBad(bool isOn);
  void OnClickSubmit();
  void OnClickClose();
};

}  // namespace KIVO
