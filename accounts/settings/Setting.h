// The settings page (PAGE_SETTING), opened from the lobby's menu: the music and effect switches
// mirror AudioManager's mute states, the version label, the language popup and back.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/Toggle.h"

namespace KIVO {

class Page_Setting : public Frame {
 public:
  engine::Ref<engine::Toggle> toggle_backgroundSound, toggle_effectSound;
  engine::Ref<engine::Button> btn_changeLanguage, btn_back;
  engine::Ref<engine::Text> txt_version;
  std::function<void()> OnClickBack, OnClickChangeLanguage;
  std::function<void(bool)> OnClickBackgroundSound, OnclickEffectSound;

  void Initialize() override;
  // Each sets its toggle to not muted, without raising its action.
  void SetBackgroundSoundToggleState(bool isMuted);
  void SetEffectSoundToggleState(bool isMuted);
  void SetVersion(const std::string& text);
};

class Controller_Setting : public Controller {
 public:
  engine::Ref<Page_Setting> page_Setting;

  Frame* GetFrame() const override { return page_Setting.Get(); }
  void SetFrame(Frame* frame) override { page_Setting = engine::Ref<Page_Setting>(dynamic_cast<Page_Setting*>(frame)); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

}  // namespace KIVO
