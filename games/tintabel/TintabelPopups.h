// The paint-by-code game's four popups, each a view and a controller without a model: the two-button
// alert (its actions close it, never the alert itself), the clear popup with its stars, the failed
// popup with the localised reason, and the learning objective. Every widget and picture is assigned
// on the template; each view wires its buttons to its own actions, run only when set.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/assets/AssetTypes.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"
#include "platform/ui/graphics/Graphic.h"

namespace KIVO {

using TintabelButton = engine::Ref<DesignSystem::CustomButton>;

class Popup_TintabelAlert : public Frame {
 public:
  std::function<void()> OnClickOK;
  std::function<void()> OnClickCancel;
  TintabelButton btn_ok;
  TintabelButton btn_cancel;
  engine::Ref<Typography> txt_message;
  engine::Ref<Typography> txt_okButtonLabel;
  engine::Ref<Typography> txt_cancelButtonLabel;

  void Initialize() override;
  void SetTextMessage(const std::string& text);
  void SetOKButtonLabel(const std::string& text);
  void SetCacelButtonLabel(const std::string& text);
  void Fields(engine::FieldVisitor& v) override;
};

class Popup_TintabelClear : public Frame {
 public:
  static constexpr int STAR_COUNT = 3;

  std::function<void()> OnClickReplay;
  std::function<void()> OnClickNext;
  std::shared_ptr<engine::Sprite> starOn;
  std::shared_ptr<engine::Sprite> starOff;
  TintabelButton btn_replay;
  TintabelButton btn_next;
  engine::Ref<Typography> txt_message;
  std::vector<engine::Ref<engine::Image>> starImages;  // left to right

  void Initialize() override;
  // Images 0 .. score - 1 lit, the rest unlit.
  void SetClearStar(int score);
  void SetClearMessage(const std::string& text);
  void Fields(engine::FieldVisitor& v) override;
};

class Popup_TintabelFailed : public Frame {
 public:
  std::function<void()> OnClickReplay;
  TintabelButton btn_replay;
  engine::Ref<Typography> txt_message;

  void Initialize() override;
  void SetMessage(const std::string& text);
  void Fields(engine::FieldVisitor& v) override;
};

class Popup_TintabelLearningObjective : public Frame {
 public:
  std::function<void()> OnClickOk;
  TintabelButton btn_ok;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

// [message, confirm label, cancel label, confirm action, cancel action].
class Controller_TintabelAlert : public Controller {
 public:
  engine::Ref<Popup_TintabelAlert> popup_TintabelAlert;

  Frame* GetFrame() const override { return popup_TintabelAlert.Get(); }
  void SetFrame(Frame* frame) override { popup_TintabelAlert = dynamic_cast<Popup_TintabelAlert*>(frame); }
  void Initialize() override {}
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

// [stars, message, replay action or none]. Replay closes without refresh and then shows the
// recommended count through the kept action; next closes with refresh, which advances the level.
class Controller_TintabelClear : public Controller {
 public:
  engine::Ref<Popup_TintabelClear> popup_TintabelClear;
  std::function<void()> ShowBlockRecommendedCount;

  Frame* GetFrame() const override { return popup_TintabelClear.Get(); }
  void SetFrame(Frame* frame) override { popup_TintabelClear = dynamic_cast<Popup_TintabelClear*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
};

// [reason]: "fail", "pallete" or "overGrid"; any other reason shows empty text.
class Controller_TintabelFailed : public Controller {
 public:
  engine::Ref<Popup_TintabelFailed> popup_TintabelFailed;

  Frame* GetFrame() const override { return popup_TintabelFailed.Get(); }
  void SetFrame(Frame* frame) override { popup_TintabelFailed = dynamic_cast<Popup_TintabelFailed*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  // The message key of a reason; empty for a reason the game does not send.
  static std::string MessageKeyOf(const std::string& reason);
};

class Controller_TintabelLearningObjective : public Controller {
 public:
  engine::Ref<Popup_TintabelLearningObjective> popup_TintabelLearningObjective;

  Frame* GetFrame() const override { return popup_TintabelLearningObjective.Get(); }
  void SetFrame(Frame* frame) override {
    popup_TintabelLearningObjective = dynamic_cast<Popup_TintabelLearningObjective*>(frame);
  }
  void Initialize() override;
  void OnOpen(const engine::Args& /*objects*/) override {}
  void OnClose() override {}
};

}  // namespace KIVO
