// The certificate page PAGE_VOLTIAD_CERTIFICATE (59, [VoltiadMatchData, ...]): the match's certificate
// from the server laid out in its texts, and a download that saves a PNG of the certificate's rectangle,
// captured without the buttons, into the gallery's "ScreenShots" album. The info page
// PAGE_VOLTIAD_CERTIFICATE_INFO (58, [VoltiadMatchData]) takes a name and a school and opens the
// certificate page; no screen opens it. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "app/framework/Controller.h"
#include "app/framework/Frame.h"
#include "app/ui/kit/button/CustomButton.h"
#include "app/ui/kit/text/Typography.h"
#include "competition/api/CompetitionModels.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/core/objects/Routine.h"
#include "platform/device/image/FrameBuffer.h"
#include "platform/ui/widgets/InputField.h"

namespace Voltiad {

class Page_VoltiadCertification : public KIVO::Frame {
 public:
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_download;
  engine::Ref<KIVO::Typography> txt_title, txt_match, txt_nameTag, txt_name, txt_icNoTag, txt_icNo, txt_schoolTag,
      txt_school, txt_record, txt_date;
  std::function<void()> OnClickBack, OnClickDownload;

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
  void SetButtonsVisible(bool visible);
};

class Controller_VoltiadCertification : public KIVO::Controller, public engine::Serializable {
 public:
  static constexpr const char* ALBUM = "ScreenShots";
  static constexpr const char* FILE_NAME = "newPic.png";

  engine::Ref<engine::RectTransform> tr_certificate;
  VoltiadMatchData matchData;

  Page_VoltiadCertification* page_VoltiadCertification() const { return page_.Get(); }
  Model_VoltiadCertification* model_VoltiadCertificattion() const { return model_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadCertification*>(frame); }
  KIVO::Model* GetModel() const override { return model_.Get(); }
  void SetModel(KIVO::Model* model) override { model_ = dynamic_cast<Model_VoltiadCertification*>(model); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}
  void Fields(engine::FieldVisitor& v) override;

  void LoadRecord();
  // The texts from the loaded certificate; only the title when none loaded.
  void SetCertification();
  void OnClickBack();
  void OnClickDownload();
  // The screen rectangle of tr_certificate: its size × the overall scale, centred on its position.
  engine::PixelRect GetCaptureRect() const;

  // "HH:MM:SS.hh" of whole hours, minutes, seconds and hundredths, each cut, not rounded.
  static std::string RecordText(double seconds);
  // "{0}{1} Level": the type's first character in upper case, then the rest; "" gives " Level".
  static std::string MatchLevelText(const std::string& matchType);

 private:
  engine::Routine DownloadCertification();

  engine::Ref<Page_VoltiadCertification> page_;
  engine::Ref<Model_VoltiadCertification> model_;
};

class Page_VoltiadCertificateInfo : public KIVO::Frame {
 public:
  engine::Ref<engine::InputField> inputField_name, inputField_school;
  engine::Ref<::DesignSystem::CustomButton> btn_back, btn_confirm;
  std::function<void()> onClickBack, onClickConfirm;

  std::string Name() const { return inputField_name ? inputField_name->text() : std::string(); }
  std::string School() const { return inputField_school ? inputField_school->text() : std::string(); }

  void Initialize() override;
  void Fields(engine::FieldVisitor& v) override;
};

class Controller_VoltiadCertificateInfo : public KIVO::Controller {
 public:
  VoltiadMatchData matchData;

  Page_VoltiadCertificateInfo* page_VoltiadCertificateInfo() const { return page_.Get(); }
  KIVO::Frame* GetFrame() const override { return page_.Get(); }
  void SetFrame(KIVO::Frame* frame) override { page_ = dynamic_cast<Page_VoltiadCertificateInfo*>(frame); }

  void Initialize() override;
  void OnOpen(const engine::Args& objects) override;
  void OnClose() override {}

  void OnClickConfirm();
  void OnClickBack();
  // Today's year, month and day, unpadded, joined by ". " ("2024. 3. 7").
  static std::string TodayText();

 private:
  engine::Ref<Page_VoltiadCertificateInfo> page_;
};

}  // namespace Voltiad
