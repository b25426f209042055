// The language popup (POPUP_SELECT_LANGUAGE, [optional close callback]): the current language's
// button is greyed, a known language becomes current and is stored under "LanguageCode", and the
// callback runs once the popup has closed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/widgets/Button.h"

namespace KIVO {

class Popup_SelectLanguage : public Frame {
 public:
  std::map<std::string, engine::Ref<engine::Button>> languageButtons;
  engine::Ref<engine::Button> button_background, button_close;
  std::function<void(const std::string&)> OnClickLanguage;
  std::function<void()> OnClickClose;

  void Initialize() override;
  // Only the button of that name becomes not interactable; the others are left as they are.
  void SetInactiveLanguageButton(const std::string& languageName);
};

class Controller_SelectLanguage : public Controller {
 public:
  engine::Ref<Popup_SelectLanguage> popup_SelectLanguage;
  std::function<void()> OnClosePopup;

  Frame* GetFrame() const override { return popup_SelectLanguage.Get(); }
  void SetFrame(Frame* frame) override {
    popup_SelectLanguage = engine::Ref<Popup_SelectLanguage>(dynamic_cast<Popup_SelectLanguage*>(frame));
  }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;
  void OnClickLanguage(const std::string& languageName);

  // A language name as the table may give it, cut before its first carriage return.
  static std::string LanguageNameOf(std::string_view current);
};

}  // namespace KIVO
