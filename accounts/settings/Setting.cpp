/*
 * Links two switches with AudioManager in both directions. A flip travels through the page's
 * actions to the mute setters, while the mute states are read back once, in Initialize. A switch
 * means "sound on" and AudioManager keeps "muted", so the value is inverted each way. OnOpen sets
 * only the version text.
 */
#include "accounts/settings/Setting.h"

#include "accounts/title/ViewActions.h"
#include "app/audio/AudioManager.h"
#include "app/framework/UIManager.h"
#include "app/util/GameObjectExtension.h"
#include "platform/core/device/Application.h"

namespace KIVO {

void Page_Setting::Initialize() {
  GameObjectExtension::LinkComponent(transform(), "toggle_backgroundSound", toggle_backgroundSound);
  GameObjectExtension::LinkComponent(transform(), "toggle_effectSound", toggle_effectSound);
  Accounts::BindButton(this, "btn_changeLanguage", btn_changeLanguage, &Page_Setting::OnClickChangeLanguage);
  Accounts::BindButton(this, "btn_back", btn_back, &Page_Setting::OnClickBack);
  GameObjectExtension::LinkComponent(transform(), "txt_version", txt_version);
  engine::Ref<Page_Setting> self(this);
  if (toggle_backgroundSound)
    toggle_backgroundSound->onValueChanged.AddListener([self](bool isOn) {
      // The action is looked up at each flip, so the controller can set it after this listener is
      // added.
      if (self && self->OnClickBackgroundSound) self->OnClickBackgroundSound(isOn);
    });
  if (toggle_effectSound)
    toggle_effectSound->onValueChanged.AddListener([self](bool isOn) {
      if (self && self->OnclickEffectSound) self->OnclickEffectSound(isOn);
    });
}

void Page_Setting::SetBackgroundSoundToggleState(bool isMuted) {
  // Muted true puts the switch off. A notifying setter would send the value just read straight
  // back to AudioManager.
  if (toggle_backgroundSound) toggle_backgroundSound->SetIsOnWithoutNotify(!isMuted);
}
void Page_Setting::SetEffectSoundToggleState(bool isMuted) {
  if (toggle_effectSound) toggle_effectSound->SetIsOnWithoutNotify(!isMuted);
}
void Page_Setting::SetVersion(const std::string& text) {
  if (txt_version) txt_version->text = text;
}

void Controller_Setting::Initialize() {
  Page_Setting* page = page_Setting.Get();
  if (!page) return;
  // Despite its name the call takes the wanted state: switching off passes isOn false and so mutes
  // with true.
  page->OnClickBackgroundSound = [](bool isOn) { AudioManager::Instance()->ToggleMuteBgm(!isOn); };
  page->OnclickEffectSound = [](bool isOn) { AudioManager::Instance()->ToggleMuteSfx(!isOn); };
  page->OnClickChangeLanguage = [] { UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_SELECT_LANGUAGE, {}).Forget(); };
  // True asks for a refresh of the page beneath.
  page->OnClickBack = [] { UIManager::Instance()->CloseFrame(true); };
  page->SetBackgroundSoundToggleState(AudioManager::Instance()->IsBgmMuted());
  page->SetEffectSoundToggleState(AudioManager::Instance()->IsSfxMuted());
}

void Controller_Setting::OnOpen(const engine::Args&) {
  if (page_Setting) page_Setting->SetVersion("v" + engine::Application::version());
}

}  // namespace KIVO
