// The certificate page PAGE_CERTIFICATION ([name, program]): the program's certificate with the
// learner's name and today's month and day, back, and a download that saves a PNG capture of the
// certificate's centred area, without the buttons, to the gallery. The guide popup
// POPUP_CERTIFICATION_GUIDE explains certificates and only goes back.
#pragma once

#include <functional>
#include <string>

#include "course/CourseEnum.h"
#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/framework/Model.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/objects/Ref.h"
#include "platform/core/objects/Routine.h"

namespace LearningCourse {

class Page_Certification : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  std::function<void()> OnClickDownload;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  engine::Ref<DesignSystem::CustomButton> btn_download;
  engine::Ref<engine::GameObject> gmo_background_basic;
  engine::Ref<engine::GameObject> gmo_background_master;
  engine::Ref<engine::GameObject> gmo_background_cLangMaster;
  engine::Ref<KIVO::Typography> txt_headline, txt_subheadline, txt_title, txt_name, txt_month, txt_date;

  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
  void SetName(const std::string& name);
  // Today's local month and day, two digits each.
  void SetDate();
  void SetProgramSetting(KIVO::Enum::LEARNING_STEP_PROGRAM program);
  void HideButtons();
  void ShowButtons();
};

class Model_Certification : public KIVO::Model, public engine::Serializable {
 public:
  void Initialize() override {}
  void Fields(engine::FieldVisitor&) override {}
};

class Controller_Certification : public KIVO::Controller {
 public:
  static constexpr float CERTIFICATE_IMG_RATIO = 1.778f;
  static constexpr const char* ALBUM = "ScreenShots";
  static constexpr const char* FILE_NAME = "newPic.png";
  int minX = 0, minY = 0, rectWidth = 0, rectHeight = 0;

  Page_Certification* page_Certification() const { return page_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  // The centred CERTIFICATE_IMG_RATIO area of the screen, 2 pixels short in its fitted side.
  void FitToResolution();
  void OnClickBack();
  void OnClickDownload();

 private:
  // Captures without the buttons, saves the PNG and toasts the outcome of the save.
  engine::Routine DownloadCertification();
  engine::Ref<Page_Certification> page_;
};

class Popup_CertificationGuide : public KIVO::Frame {
 public:
  std::function<void()> OnClickBack;
  engine::Ref<DesignSystem::CustomButton> btn_back;
  void Fields(engine::FieldVisitor& v) override;
  void Initialize() override;
};

class Controller_CertificationGuide : public KIVO::Controller {
 public:
  Popup_CertificationGuide* popup_CertificationGuide() const { return popup_.Get(); }
  KIVO::Frame* GetFrame() const override { return popup_.Get(); }
  void SetFrame(KIVO::Frame* frame) override;
  void Initialize() override;
  void OnOpen(const engine::Args&) override {}
  void OnClose() override {}

 private:
  engine::Ref<Popup_CertificationGuide> popup_;
};

}  // namespace LearningCourse
