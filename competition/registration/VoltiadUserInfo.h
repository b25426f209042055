// The registration page PAGE_VOLTIAD_USER_INFO (60): country, then name and school, then (Malaysia
// only) the IC number and the state, sent by the registration request; a registration that is taken
// (201) or already there (409) opens the match page (55) and destroys this screen. Any other outcome
// shows "message_load_failed" and stays on the step. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "competition/api/CompetitionModels.h"
#include "competition/common/UserInfoStep.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Toggle.h"

namespace Voltiad {

class Page_VoltiadUserInfo : public KIVO::Frame {
 public:
  engine::Ref<engine::Toggle> toggle_malaysia, toggle_korea, toggle_indonesia;
  engine::Ref<::DesignSystem::CustomButton> btn_previous, btn_next;
  engine::Ref<KIVO::Typography> txt_title, txt_btnLabel, txt_topInputLabel, txt_bottomInputLabel, txt_topPlaceholder,
      txt_bottomPlaceholder;
  engine::Ref<engine::InputField> inputField_top, inputField_bottom;
  engine::Ref<engine::GameObject> gmo_nationSelectStep, gmo_textInputStep;
  bool isEndEditTop = false, isEndEditBottom = false;
  std::function<void()> OnClickPrevious, OnClickNext;

  const std::string& NationCode() const { return nationCode_; }
  void SetNationCode(std::string code) { nationCode_ = std::move(code); }
  std::string InputTextTop() const { return inputField_top ? inputField_top->text() : std::string(); }
  std::string InputTextBottom() const { return inputField_bottom ? inputField_bottom->text() : std::string(); }
  void SetInputTextTop(std::string text);
  void SetInputTextBottom(std::string text);

  void Initialize() override;
  void SetStep(const UserInfoStep& step);
  void ShowTextInput();
  void ShowNationSelect();
  void SetButtonInteraction(bool isInteractable);
  void Fields(engine::FieldVisitor& v) override;

 private:
  void OnValueChangedToggle(engine::Toggle* toggle, bool isOn);
  void OnSelectInputField(engine::InputField* field);
  void OnEndEditInputField(engine::InputField* field);

  std::string nationCode_;
};

class Controller_VoltiadUserInfo : public KIVO::Controller {
 public:
  int currentStepIndex = 0;
  int matchId = 0;
  int completionId = -1;
  VoltiadMatchData matchData;
  std::shared_ptr<Common::VoltiadMatch> taskGroup;

  Page_VoltiadUserInfo* page_VoltiadUserInfo() const { return page_.Get(); }
  Model_VoltiadUserInfo* model_VoltiadUserInfo() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadUserInfo*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadUserInfo*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  // The steps of the chosen country: country, name and school, and for "MY" the IC number and state.
  void InitializeSteps();
  engine::Task<> GoToNextStep();
  void GoToPreviousStep();
  // Sends the registration (ignored while one runs) and goes on to the match page when it was taken.
  engine::Task<> FinalizeStep();
  bool isSending() const { return sending_; }

 private:
  const UserInfoStep* Current() const;
  void Advance();

  engine::Ref<Page_VoltiadUserInfo> page_;
  engine::Ref<Model_VoltiadUserInfo> model_;
  bool sending_ = false;
};

}  // namespace Voltiad
