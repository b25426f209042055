// The compile monitor popup: a compiler error text from the editor page, decoded from URL escaping
// with each backslash-n read as a line feed, under the compile error heading, and a copy button. It
// has no key; a host opens it from its template with [error text, close action].
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

class Popup_CompileMonitor : public Frame {
 public:
  static constexpr const char* COPIED_LINE = "Copied to the clipboard.\n";

  std::function<void()> OnClickClose;
  std::function<void()> OnClickCopy;

  engine::Ref<DesignSystem::CustomButton> btn_background, btn_close, btn_copy;
  engine::Ref<Typography> txt_content;

  void Initialize() override;
  void AppendText(const std::string& text);
  std::string ContentText() const;
  void SetMatchWidthOrHeightToPortrait();
  void ResetMatchWidthOrHeightToPortrait();
};

class Controller_CompileMonitor : public Controller {
 public:
  std::string errorMessage;
  std::function<void()> callback;
  engine::Ref<Popup_CompileMonitor> popup_CompileMonitor;

  Frame* GetFrame() const override { return popup_CompileMonitor.Get(); }
  void SetFrame(Frame* frame) override { popup_CompileMonitor = dynamic_cast<Popup_CompileMonitor*>(frame); }
  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override;

  // URL escaping undone, then every backslash followed by "n" read as a line feed.
  static std::string DecodeErrorText(std::string_view text);
  void OnClickCopy();
  void OnClickClose();
};

}  // namespace KIVO
