// The emergency notice (no screen key; nothing opens it): the time of the notice from the realtime
// database ("app-state"/"notice-ko|en"), two exits that quit the app, the café page, and a temporary
// block editor in the shared web view from which programs still reach a board (the editor hosts'
// page messages: uploads, "onload" shows the view, "serial" the serial monitor).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "device/upload/EditorPageMessages.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/tasks/Task.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class CodeUploader;

class Popup_EmergencyNotice : public Frame {
 public:
  engine::Ref<DesignSystem::CustomButton> button_exit, button_blockCodingEditor, button_cafe, button_editorExit;
  engine::Ref<Typography> text_time, text_title, text_subTitle, text_explain;
  engine::Ref<engine::RectTransform> webViewContainer;
  engine::Ref<engine::GameObject> temporaryBlockCodingEditor;
  std::function<void()> OnClickExit, OnClickCafe, OnClickBlockCodingEditor;

  void Initialize() override;
  void SetTime(const std::string& time);
  void ShowEditorArea();
};

class Model_EmergencyNotice : public Model {
 public:
  std::map<std::string, std::string> EmergencyNoticeData;
  bool IsDataLoaded = false;

  // Starts LoadAppState, not awaited.
  void Initialize() override;
  // Waits, a frame at a time, for the cloud services' database root; then reads the app state.
  engine::Task<> LoadAppState();
};

class Controller_EmergencyNotice : public Controller, public engine::Serializable {
 public:
  engine::Ref<Popup_EmergencyNotice> popup_EmergencyNotice;
  engine::Ref<Model_EmergencyNotice> model_EmergencyNotice;
  engine::Ref<CodeUploader> codeUploader;  // on the template's root
  std::string cafeLink;                    // set on the template

  Frame* GetFrame() const override { return popup_EmergencyNotice.Get(); }
  void SetFrame(Frame* frame) override {
    popup_EmergencyNotice = engine::Ref<Popup_EmergencyNotice>(dynamic_cast<Popup_EmergencyNotice*>(frame));
  }
  Model* GetModel() const override { return model_EmergencyNotice.Get(); }
  void SetModel(Model* model) override {
    model_EmergencyNotice = engine::Ref<Model_EmergencyNotice>(dynamic_cast<Model_EmergencyNotice*>(model));
  }
  void Fields(engine::FieldVisitor& v) override { v.Field("cafeLink", cafeLink); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void OnRefresh() override;

  // "{base}/?lang={ko|en}&id={project}&ownerId={owner}&isShared=False", values percent-encoded.
  static std::string GetRemoteURL();
  void OnClickBlockCodingEditor();
  void OnMessageReceived(const engine::web::Message& message);

 private:
  engine::Task<> SetNoticeContents();
  EditorPageMessages messages_;
};

}  // namespace KIVO
