/*
 * One table of names and button paths drives the whole choice: a click passes the table's name
 * through the popup's action to the controller, which makes it current, stores it and closes the
 * frame; OnClose then runs the caller's callback. The same name is the key of the button map, the
 * language lookup and the saved preference, so its spelling must agree in all of them.
 */
#include "accounts/settings/SelectLanguage.h"

#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/values/Box.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

struct LanguageButton {
  const char* name;
  const char* path;
};
// A path can't be built from its name: Malay uses "button_malaysian", and the last four start with
// "btn_".
constexpr LanguageButton LANGUAGE_BUTTONS[] = {
    {"English", "button_english"},     {"Korean", "button_korean"},       {"Russian", "button_russian"},
    {"Spanish", "button_spanish"},     {"Chinese", "button_chinese"},     {"Vietnamese", "button_vietnamese"},
    {"Japanese", "button_japanese"},   {"Malay", "button_malaysian"},     {"Indonesian", "button_indonesian"},
    {"Hindi", "btn_hindi"},            {"German", "btn_german"},          {"French", "btn_french"},
    {"Portuguese", "btn_portuguese"}};

}  // namespace

void Popup_SelectLanguage::Initialize() {
  engine::Ref<Popup_SelectLanguage> self(this);
  languageButtons.clear();
  for (const LanguageButton& entry : LANGUAGE_BUTTONS) {
    engine::Ref<engine::Button> button;
    GameObjectExtension::LinkComponent(transform(), std::string("Window/") + entry.path, button);
    // A button that isn't found is left out of the map, which therefore holds only linked buttons.
    if (!button) continue;
    std::string name = entry.name;
    languageButtons[name] = button;
    button->onClick.AddListener([self, name] {
      if (self && self->OnClickLanguage) self->OnClickLanguage(name);
    });
  }
  GameObjectExtension::LinkComponent(transform(), "button_background", button_background);
  GameObjectExtension::LinkComponent(transform(), "Window/button_close", button_close);
  for (engine::Ref<engine::Button>* button : {&button_background, &button_close})
    if (*button)
      (*button)->onClick.AddListener([self] {
        if (self && self->OnClickClose) self->OnClickClose();
      });
}

void Popup_SelectLanguage::SetInactiveLanguageButton(const std::string& languageName) {
  auto it = languageButtons.find(languageName);
  if (it != languageButtons.end() && it->second) it->second->SetInteractable(false);
}

std::string Controller_SelectLanguage::LanguageNameOf(std::string_view current) {
  // Without a carriage return find gives npos and substr keeps the whole text: "Korean\r" becomes
  // "Korean", "English" stays as it is.
  return std::string(current.substr(0, current.find('\r')));
}

void Controller_SelectLanguage::Initialize() {
  Popup_SelectLanguage* popup = popup_SelectLanguage.Get();
  if (!popup) return;
  engine::Ref<Controller_SelectLanguage> self(this);
  popup->OnClickLanguage = [self](const std::string& name) {
    if (self) self->OnClickLanguage(name);
  };
  popup->OnClickClose = [] { UIManager::Instance()->CloseFrame(false); };
}

void Controller_SelectLanguage::OnOpen(const engine::Args& objects) {
  // A missing argument or one of another type leaves no callback.
  OnClosePopup = objects.Get<engine::Box::Action>(0).value_or(nullptr);
  if (popup_SelectLanguage)
    popup_SelectLanguage->SetInactiveLanguageButton(LanguageNameOf(engine::Localization::currentLanguage()));
}

void Controller_SelectLanguage::OnClickLanguage(const std::string& languageName) {
  // An unknown name changes nothing and leaves the popup open.
  if (!engine::Localization::HasLanguage(languageName)) return;
  engine::Localization::SetCurrentLanguage(languageName);
  engine::Prefs::SetString("LanguageCode", languageName);
  UIManager::Instance()->CloseFrame(false);
}

void Controller_SelectLanguage::OnClose() {
  // Taken out of the member before the call, so a callback that leads back here can't run twice.
  // The member is then cleared explicitly, since a moved-from std::function has no specified
  // content.
  std::function<void()> callback = std::move(OnClosePopup);
  OnClosePopup = nullptr;
  if (callback) callback();
}

}  // namespace KIVO
