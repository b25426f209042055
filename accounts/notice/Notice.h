// The notice popup (POPUP_NOTICE): the messages of "notice-ko" (Korean) or "notice-en" (every other
// language), child "messages", one text block each in the database's key order. A message
// "link_<address>_…" shows its address in the information colour with a button that opens it, for
// http and https addresses only; anything else shows as it is. "Do not show today" stores today as
// "yyyy-MM-dd" under "notShowDate" and closes. A read that fails keeps the loading blocker; one that
// ends after the popup closed does nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "platform/cloud/RealtimeDatabase.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"
#include "platform/ui/canvas/Canvas.h"
#include "platform/ui/widgets/Button.h"
#include "platform/ui/widgets/ScrollRect.h"

namespace KIVO {

class Popup_Notice : public Frame {
 public:
  static constexpr float ANIMATION_SECONDS = 0.15f;
  static constexpr float START_SCALE = 0.85f;
  static constexpr float END_SCALE = 0.95f;

  engine::Ref<engine::ScrollRect> scrollRect;                 // "Window/Content/ScrollRect_Notice"
  engine::Ref<DesignSystem::CustomButton> button_close;       // "Window/Content/Button_Close"
  engine::Ref<DesignSystem::CustomButton> button_notShowToday;  // "Window/Button_NotShowToday"
  engine::Ref<engine::GameObject> baseTextObject;             // ".../ScrollRect_Notice/Content/Typography"
  engine::Ref<engine::GameObject> background;                 // "Image_Background"
  engine::Ref<engine::GameObject> loadingBlocker;             // "Window/Content/ContentLoadingBlocker"
  engine::Ref<engine::CanvasGroup> canvasGroup;               // "Window"
  std::function<void()> OnClickClose, OnClickNotShowToday;

  void Initialize() override;
  std::optional<engine::Sequence> PlayOpenAnimation() override;
  std::optional<engine::Sequence> PlayCloseAnimation() override { return std::nullopt; }

  engine::GameObject* GetBaseTextObject() const { return baseTextObject.Get(); }
  void SetBaseTextObject(bool active);
  engine::Transform* GetScrollRectTransform() const;
  void SetLoadingBlocker(bool active);
};

class Model_Notice : public Model {
 public:
  std::optional<engine::cloud::DatabaseReference> rootReference;

  void Initialize() override;
  // Reads "notice-{suffix}"/"messages" and calls createMessage with each child's text in key order,
  // then onComplete(false). A failed read calls neither (the blocker stays) and logs the error.
  engine::Task<> LoadNoticeContent(std::function<void(const std::string& message)> createMessage,
                                   std::function<void(bool isLoading)> onComplete);
  // "ko" for Korean, "en" for every other language.
  static std::string Suffix();
};

class Controller_Notice : public Controller {
 public:
  static constexpr const char* NOT_SHOW_DATE_KEY = "notShowDate";

  engine::Ref<Popup_Notice> popup_Notice;
  engine::Ref<Model_Notice> model_Notice;
  Frame* GetFrame() const override { return popup_Notice.Get(); }
  void SetFrame(Frame* frame) override { popup_Notice = engine::Ref<Popup_Notice>(dynamic_cast<Popup_Notice*>(frame)); }
  Model* GetModel() const override { return model_Notice.Get(); }
  void SetModel(Model* model) override { model_Notice = engine::Ref<Model_Notice>(dynamic_cast<Model_Notice*>(model)); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // One text block under the list: a link shows and opens its address, any other message its text.
  void CreateNoticeMessage(const std::string& message);
  void OnClickNotShowToday();

  // The address of a "link_" message (the text between the first and the second "_"), when it is an
  // http or https address; none for every other message.
  static std::optional<std::string> LinkAddress(const std::string& message);
  // Today as "yyyy-MM-dd".
  static std::string TodayText();

 private:
  int openCount_ = 0;
};

}  // namespace KIVO
