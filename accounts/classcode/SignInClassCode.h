// The standalone class-code page (PAGE_SIGN_IN_CLASS_CODE, key 1), which no screen opens: it sends
// the title page's validation request and then opens PAGE_CLASS_SIGN_IN_NAME (key 22) with [class
// id], a key without a screen, so the screen manager logs it. The title page's road is the one in use.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/InputField.h"

namespace KIVO {

class Page_SignInClassCode : public Frame {
 public:
  engine::Ref<engine::InputField> inputField_classCode;
  engine::Ref<engine::Button> btn_verifyingClassCode, btn_back;
  std::function<void()> OnClickVerifyingClassCode, OnClickBack;

  void Initialize() override;
  std::string ClassCode() const { return inputField_classCode ? inputField_classCode->text() : ""; }
};

class Model_SignInClassCode : public Model {
 public:
  void Initialize() override {}
  // The title page's validation: "statusCode" 200, the reply's "code", or none.
  engine::Task<nlohmann::ordered_json> IsClassCodeValidAsync(std::string classCode);
};

class Controller_SignInClassCode : public Controller {
 public:
  Page_SignInClassCode* page() const { return dynamic_cast<Page_SignInClassCode*>(GetFrame()); }
  Model_SignInClassCode* model() const { return dynamic_cast<Model_SignInClassCode*>(GetModel()); }

  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}
  engine::Task<> CheckClassCodeAsync(std::string classCode);

 private:
  bool isChecking = false;
};

}  // namespace KIVO
