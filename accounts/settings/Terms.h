// The terms popup (POPUP_TERMS_OF_USE, ["terms"] or ["privacy"]): the title and content from the
// language pack, the content's two parts joined by one line feed. Styled-text links open it.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Popup_Terms : public Frame {
 public:
  engine::Ref<engine::Button> btn_close;
  engine::Ref<engine::Text> txt_title, txt_content;
  std::function<void()> onClickClose;
  void Initialize() override;
};

class Model_Terms : public Model {
 public:
  void Initialize() override {}
  std::string TitleTermsOfUse() const;
  std::string ContentTermsOfUse() const;
  std::string TitlePrivacyPolicy() const;
  std::string ContentPrivacyPolicy() const;
};

class Controller_Terms : public Controller {
 public:
  engine::Ref<Popup_Terms> popup_Terms;
  engine::Ref<Model_Terms> model_Terms;

  Frame* GetFrame() const override { return popup_Terms.Get(); }
  void SetFrame(Frame* frame) override { popup_Terms = engine::Ref<Popup_Terms>(dynamic_cast<Popup_Terms*>(frame)); }
  Model* GetModel() const override { return model_Terms.Get(); }
  void SetModel(Model* model) override { model_Terms = engine::Ref<Model_Terms>(dynamic_cast<Model_Terms*>(model)); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

}  // namespace KIVO
