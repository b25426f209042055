/*
 * Shows the certificate of a match, saves it as a picture, and takes a name and school on an info
 * page that leads to PAGE_VOLTIAD_CERTIFICATE. The pages hold the widgets and pass clicks to
 * callbacks that their controllers set in Initialize. OnOpen stores the match and LoadRecord
 * fetches its record behind a loading display, after which SetCertification fills the labels from
 * the model. A download runs as a coroutine across several frames, because the buttons must be
 * gone from the screen before it is captured.
 */
#include "competition/certificate/VoltiadCertification.h"

#include <cmath>
#include <cctype>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "app/common/Enum.h"
#include "app/framework/UIManager.h"
#include "app/util/BindClick.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/media/Gallery.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::TOAST_CODE;
using KIVO::UIManager;
using KIVO::UtilMethod;
using LOADING_TYPE = KIVO::Enum::LOADING_TYPE;

// Length of the date part of a timestamp: "2023-05-02T10:00:00Z" is cut to "2023-05-02".
constexpr size_t DATE_LENGTH = 10;

// An unset label is skipped, so one absent widget does not stop the others from being filled.
void SetLabel(const engine::Ref<KIVO::Typography>& label, const std::string& text) {
  if (label) label->text = text;
}

// A certificate member as text; a missing or non-text member reads as empty.
std::string TextOf(const Json& data, const char* member) {
  auto it = data.find(member);
  return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-numeric member, null included, reads as 0, which RecordText shows as
// 00:00:00.00.
double NumberOf(const Json& data, const char* member) {
  auto it = data.find(member);
  return it != data.end() && it->is_number() ? it->get<double>() : 0.0;
}

}  // namespace

// ---- certificate page ----

void Page_VoltiadCertification::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("btn_back", btn_back);
  v.Field("btn_download", btn_download);
  v.Field("txt_title", txt_title);
  v.Field("txt_match", txt_match);
  v.Field("txt_nameTag", txt_nameTag);
  v.Field("txt_name", txt_name);
  v.Field("txt_icNoTag", txt_icNoTag);
  v.Field("txt_icNo", txt_icNo);
  v.Field("txt_schoolTag", txt_schoolTag);
  v.Field("txt_school", txt_school);
  v.Field("txt_record", txt_record);
  v.Field("txt_date", txt_date);
}

void Page_VoltiadCertification::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadCertification::OnClickBack);
  KIVO::BindClick(btn_download.Get(), this, &Page_VoltiadCertification::OnClickDownload);
}

void Page_VoltiadCertification::SetButtonsVisible(bool visible) {
  if (btn_back) btn_back->gameObject()->SetActive(visible);
  if (btn_download) btn_download->gameObject()->SetActive(visible);
}

// ---- certificate controller ----

void Controller_VoltiadCertification::Fields(engine::FieldVisitor& v) { v.Field("tr_certificate", tr_certificate); }

void Controller_VoltiadCertification::Initialize() {
  Page_VoltiadCertification* page = page_.Get();
  if (!page) return;
  // The callbacks are stored in the page, so they check self first: a click that comes after the
  // controller is gone does nothing.
  engine::Ref<Controller_VoltiadCertification> self(this);
  page->OnClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->OnClickDownload = [self] {
    if (self) self->OnClickDownload();
  };
}

void Controller_VoltiadCertification::OnOpen(const engine::Args& objects) {
  // When no match is passed as the first argument, a default one is used and the load still runs.
  matchData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
  LoadRecord();
}

void Controller_VoltiadCertification::LoadRecord() {
  Model_VoltiadCertification* model = model_.Get();
  if (!model) return;
  engine::Ref<Controller_VoltiadCertification> self(this);
  UIManager::Instance()->OpenLoading(
      model->LoadMyRecord(matchData.matchId),
      [self] {
        if (self) self->SetCertification();
      },
      nullptr);
}

// Formats seconds as hours, minutes, seconds and hundredths, dropping anything finer. For 3725.5,
// s is 3725 and hours 1; minutes are 62 - 60 = 2, seconds 5, and 372550 % 100 leaves 50, giving
// 01:02:05.50.
std::string Controller_VoltiadCertification::RecordText(double seconds) {
  // Has to come before the casts, since NaN and infinity have no integer value. Such input and
  // negative times show as zero.
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  const auto s = static_cast<long long>(seconds);
  const long long hours = s / 3600;
  const long long hundredths = static_cast<long long>(seconds * 100) % 100;
  return fmt::format("{:02}:{:02}:{:02}.{:02}", hours, s / 60 - hours * 60, s % 60, hundredths);
}

std::string Controller_VoltiadCertification::MatchLevelText(const std::string& matchType) {
  std::string first = matchType.substr(0, 1);
  // toupper is undefined for negative values, which a plain char can hold, hence the detour
  // through unsigned char.
  for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // "school" becomes "School Level". The size check matters for an empty type, where substr(1)
  // would throw.
  return fmt::format("{0}{1} Level", first, matchType.size() > 1 ? matchType.substr(1) : std::string());
}

void Controller_VoltiadCertification::SetCertification() {
  Page_VoltiadCertification* page = page_.Get();
  Model_VoltiadCertification* model = model_.Get();
  if (!page || !model) return;
  SetLabel(page->txt_title, UtilMethod::GetLocalizedText("text_voltiad") + " : FC-1");
  // The title above is set in any case; without a loaded record the other labels keep what they
  // had.
  if (!model->MyRecordData || !model->MyRecordData->is_object()) return;
  const Json& data = *model->MyRecordData;
  SetLabel(page->txt_match, MatchLevelText(TextOf(data, "matchType")));
  SetLabel(page->txt_name, TextOf(data, "name"));
  const std::string icNumber = TextOf(data, "icNumber");
  SetLabel(page->txt_icNo, icNumber);
  // The tag is hidden when the number is blank, so no caption stands beside an empty field.
  if (page->txt_icNoTag) page->txt_icNoTag->gameObject()->SetActive(!IsBlank(icNumber));
  SetLabel(page->txt_school, TextOf(data, "school"));
  SetLabel(page->txt_record, RecordText(NumberOf(data, "record")));
  SetLabel(page->txt_date, TextOf(data, "createdAt").substr(0, DATE_LENGTH));
  SetLabel(page->txt_nameTag, UtilMethod::GetLocalizedText("text_name"));
  SetLabel(page->txt_schoolTag, UtilMethod::GetLocalizedText("text_school"));
}

void Controller_VoltiadCertification::OnClickBack() {
  UIManager::Instance()->CloseAllPopups();
  UIManager::Instance()->CloseFrame(false);
}

void Controller_VoltiadCertification::OnClickDownload() {
  if (Page_VoltiadCertification* page = page_.Get()) page->StartCoroutine(DownloadCertification());
}

// Scales the rectangle's size and lays it around its position as the centre: width 800 at scale
// 0.5 and x 500 gives 400 pixels starting at 300. Without a rectangle the result is empty, which
// DownloadCertification treats as nothing to capture.
engine::PixelRect Controller_VoltiadCertification::GetCaptureRect() const {
  engine::RectTransform* rect = tr_certificate.Get();
  if (!rect) return {};
  const engine::Vector3 scale = rect->lossyScale();
  const float width = rect->rect().width * scale.x, height = rect->rect().height * scale.y;
  const engine::Vector3 position = rect->position();
  return {static_cast<int>(position.x - width / 2), static_cast<int>(position.y - height / 2), static_cast<int>(width),
          static_cast<int>(height)};
}

engine::Routine Controller_VoltiadCertification::DownloadCertification() {
  // Every value that outlives a suspension is a named local of the routine.
  engine::Ref<Controller_VoltiadCertification> self(this);
  engine::Ref<Page_VoltiadCertification> page = page_;
  if (page) page->SetButtonsVisible(false);
  // The buttons were only just hidden; waiting for the end of the frame lets it be drawn without
  // them before the pixels are read.
  co_yield engine::WaitForEndOfFrame();
  if (!self) co_return;
  const engine::PixelRect area = self->GetCaptureRect();
  std::shared_ptr<engine::Texture2D> picture;
  if (area.width > 0 && area.height > 0) picture = engine::ScreenCapture::ReadPixels(area);
  // The pixels are already read, so the buttons can return before the slower encoding and saving.
  if (page) page->SetButtonsVisible(true);
  std::vector<uint8_t> png;
  if (picture) png = picture->EncodeToPNG();
  picture.reset();  // the encoded bytes are all the save needs
  bool saved = false;
  if (!png.empty()) {
    engine::Task<engine::SaveResult> save = engine::Gallery::SaveImage(png, ALBUM, FILE_NAME);
    // save lives in the coroutine's frame, so this pointer stays valid while the routine is
    // suspended.
    engine::Task<engine::SaveResult>* pending = &save;
    engine::Routine::WaitUntil until([pending] { return pending->IsCompleted(); });
    co_yield std::move(until);
    // The result is read only after a fault and a cancellation have been ruled out.
    saved = !save.IsFaulted() && !save.IsCanceled() && save.Result().ok;
  } else {
    // Reached when the rectangle is missing or has no area, or when reading or encoding gave
    // nothing; the error toast follows.
    engine::Log::Error("The certificate's rectangle holds no pixels to save");
  }
  // Success only for a stored file: a failed save must not read as saved.
  if (saved)
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_certificateSaved"), TOAST_CODE::SUCCESS);
  else
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_load_failed"), TOAST_CODE::ERROR);
}

// ---- certificate info page ----

void Page_VoltiadCertificateInfo::Fields(engine::FieldVisitor& v) {
  Frame::Fields(v);
  v.Field("inputField_name", inputField_name);
  v.Field("inputField_school", inputField_school);
  v.Field("btn_back", btn_back);
  v.Field("btn_confirm", btn_confirm);
}

void Page_VoltiadCertificateInfo::Initialize() {
  KIVO::BindClick(btn_back.Get(), this, &Page_VoltiadCertificateInfo::onClickBack);
  KIVO::BindClick(btn_confirm.Get(), this, &Page_VoltiadCertificateInfo::onClickConfirm);
}

void Controller_VoltiadCertificateInfo::Initialize() {
  Page_VoltiadCertificateInfo* page = page_.Get();
  if (!page) return;
  engine::Ref<Controller_VoltiadCertificateInfo> self(this);
  page->onClickBack = [self] {
    if (self) self->OnClickBack();
  };
  page->onClickConfirm = [self] {
    if (self) self->OnClickConfirm();
  };
}

void Controller_VoltiadCertificateInfo::OnOpen(const engine::Args& objects) {
  matchData = ArgOf<VoltiadMatchData>(objects, 0).value_or(VoltiadMatchData{});
}

// Month and day are not padded, so 2 May 2023 reads "2023. 5. 2".
std::string Controller_VoltiadCertificateInfo::TodayText() {
  const engine::DateTime today = engine::DateTime::Today();
  return fmt::format("{}. {}. {}", today.year(), today.month(), today.day());
}

void Controller_VoltiadCertificateInfo::OnClickConfirm() {
  Page_VoltiadCertificateInfo* page = page_.Get();
  if (!page) return;
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE,
                                 {matchData, page->Name(), page->School(), TodayText()})
      .Forget();
}

void Controller_VoltiadCertificateInfo::OnClickBack() { UIManager::Instance()->CloseFrame(false); }

}  // namespace Voltiad
