/*
 * Shows a learner's certificate and saves the part of the screen it fills as a PNG. Each
 * controller receives its frame in SetFrame and puts its handlers into the frame's callbacks in
 * Initialize, which does nothing without a frame, so SetFrame has to come first. For the
 * certificate, OnOpen then fills the page and measures the capture area. A press on download runs
 * a routine on the page that reads the area stored at that time, so the page must have been opened
 * before.
 */
#include "course/certificate/Certification.h"

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "app/framework/UIManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Screen.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/image/FrameBuffer.h"
#include "platform/device/media/Gallery.h"

namespace LearningCourse {

using KIVO::TOAST_CODE;
using KIVO::UtilMethod;
using PROGRAM = KIVO::Enum::LEARNING_STEP_PROGRAM;

// ---- page ----

void Page_Certification::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_download", btn_download);
  v.Field("gmo_background_basic", gmo_background_basic);
  v.Field("gmo_background_master", gmo_background_master);
  v.Field("gmo_background_cLangMaster", gmo_background_cLangMaster);
  v.Field("txt_headline", txt_headline);
  v.Field("txt_subheadline", txt_subheadline);
  v.Field("txt_title", txt_title);
  v.Field("txt_name", txt_name);
  v.Field("txt_month", txt_month);
  v.Field("txt_date", txt_date);
}

void Page_Certification::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_Certification::OnClickBack);
  KIVO::BindClick(btn_download.Get(), this, &Page_Certification::OnClickDownload);
}

void Page_Certification::SetName(const std::string& name) {
  if (txt_name) txt_name->text = name;
}

void Page_Certification::SetDate() {
  const engine::DateTime today = engine::DateTime::Today();
  if (txt_month) txt_month->text = fmt::format("{:02}", today.month());
  if (txt_date) txt_date->text = fmt::format("{:02}", today.day());
}

// Exactly one background ends up active. Basic is chosen by exclusion, so a value that is neither
// MASTER nor CLANG_MASTER also shows the basic one.
void Page_Certification::SetProgramSetting(PROGRAM program) {
  const bool master = program == PROGRAM::MASTER, cLang = program == PROGRAM::CLANG_MASTER;
  if (gmo_background_basic) gmo_background_basic->SetActive(!master && !cLang);
  if (gmo_background_master) gmo_background_master->SetActive(master);
  if (gmo_background_cLangMaster) gmo_background_cLangMaster->SetActive(cLang);
  // The other programs keep the headline colour and subheadline that the page already has; only
  // the C language certificate replaces them.
  if (!cLang) return;
  if (txt_headline) txt_headline->color = KIVO::KIVOColor::primary_700();
  if (txt_subheadline) txt_subheadline->text = UtilMethod::GetLocalizedText("text_cLanguage_master");
}

void Page_Certification::HideButtons() {
  if (btn_back) btn_back->gameObject()->SetActive(false);
  if (btn_download) btn_download->gameObject()->SetActive(false);
}

void Page_Certification::ShowButtons() {
  if (btn_back) btn_back->gameObject()->SetActive(true);
  if (btn_download) btn_download->gameObject()->SetActive(true);
}

// ---- controller ----

void Controller_Certification::SetFrame(KIVO::Frame* frame) {
  // A frame of another type casts to null, and the methods that use page_ then skip their page
  // work.
  page_ = engine::Ref<Page_Certification>(dynamic_cast<Page_Certification*>(frame));
}

void Controller_Certification::Initialize() {
  Page_Certification* page = page_.Get();
  if (!page) return;
  // The page keeps these handlers, so they hold a checked Ref instead of a bare this and do
  // nothing once the controller is gone.
  engine::Ref<Controller_Certification> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickDownload = [self] {
    if (self) self->OnClickDownload();
  };
}

void Controller_Certification::OnOpen(const engine::Args& objects) {
  // Both arguments are optional: a missing name becomes empty text and a missing program becomes
  // BASIC.
  const std::string name = ArgOf<std::string>(objects, 0).value_or("");
  const PROGRAM program = EnumArgOf<PROGRAM>(objects, 1).value_or(PROGRAM::BASIC);
  if (Page_Certification* page = page_.Get()) {
    page->SetName(name);
    page->SetDate();
    page->SetProgramSetting(program);
  }
  FitToResolution();
}

void Controller_Certification::FitToResolution() {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  minX = 0;
  minY = 0;
  rectWidth = w;
  rectHeight = h;
  // Without a positive size there is no ratio to compute, so the rectangle stays as set above and
  // the division by h is avoided.
  if (h <= 0 || w <= 0) return;
  if (static_cast<float>(w) / static_cast<float>(h) > CERTIFICATE_IMG_RATIO) {
    // A screen wider than the certificate is fitted by height. For 2400x1080, 1.778 * 1080
    // truncates to 1920, less 2 gives a width of 1918, and minX is (2400 - 1918) / 2 = 241.
    rectWidth = static_cast<int>(CERTIFICATE_IMG_RATIO * static_cast<float>(h)) - 2;
    minX = (w - rectWidth) / 2;
  } else {
    // Otherwise the width decides. 1920x1080 lands here because 1.7778 is just under 1.778: 1920 /
    // 1.778 truncates to 1079, less 2 gives 1077, and minY is 3 / 2 = 1.
    rectHeight = static_cast<int>(static_cast<float>(w) / CERTIFICATE_IMG_RATIO) - 2;
    minY = (h - rectHeight) / 2;
  }
}

void Controller_Certification::OnClickBack() { KIVO::UIManager::Instance()->CloseFrame(false); }

void Controller_Certification::OnClickDownload() {
  if (Page_Certification* page = page_.Get()) page->StartCoroutine(DownloadCertification());
}

engine::Routine Controller_Certification::DownloadCertification() {
  // Every value that outlives a suspension is a named local of the routine.
  engine::Ref<Page_Certification> page = page_;
  if (page) page->HideButtons();
  // The buttons disappear only from a frame drawn after they were hidden, so the pixels are read
  // once this frame has been rendered.
  co_yield engine::WaitForEndOfFrame();
  const engine::PixelRect area{minX, minY, rectWidth, rectHeight};
  std::shared_ptr<engine::Texture2D> texture = engine::ScreenCapture::ReadPixels(area);
  // The buttons return as soon as the pixels are read, before encoding and saving, so a slow or
  // failed save does not leave the page without them. The page is checked again because it may
  // have closed during the wait.
  if (page) page->ShowButtons();
  std::vector<uint8_t> png;
  if (texture) png = texture->EncodeToPNG();
  texture.reset();  // the encoded bytes are all the save needs
  bool saved = false;
  // A failed read or an empty encoding skips the save, leaves saved false and ends in the error
  // toast.
  if (!png.empty()) {
    engine::Task<engine::SaveResult> save = engine::Gallery::SaveImage(png, ALBUM, FILE_NAME);
    // The pointer stays valid across the suspension because save is a local in the routine's own
    // frame and outlives the wait.
    engine::Task<engine::SaveResult>* pending = &save;
    engine::Routine::WaitUntil until([pending] { return pending->IsCompleted(); });
    co_yield std::move(until);
    // The order matters: Result() is read only after the task is known to have neither faulted nor
    // been cancelled.
    saved = !save.IsFaulted() && !save.IsCanceled() && save.Result().ok;
  }
  if (saved)
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_certificateSaved"), TOAST_CODE::SUCCESS);
  else
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_certificateSaveFailed"), TOAST_CODE::ERROR);
}

// ---- guide ----

void Popup_CertificationGuide::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
}

void Popup_CertificationGuide::Initialize() { KIVO::BindClick(btn_back.Get(), this, &Popup_CertificationGuide::OnClickBack); }

void Controller_CertificationGuide::SetFrame(KIVO::Frame* frame) {
  popup_ = engine::Ref<Popup_CertificationGuide>(dynamic_cast<Popup_CertificationGuide*>(frame));
}

void Controller_CertificationGuide::Initialize() {
  if (Popup_CertificationGuide* popup = popup_.Get())
    popup->OnClickBack = [] { KIVO::UIManager::Instance()->CloseFrame(false); };
}

}  // namespace LearningCourse
