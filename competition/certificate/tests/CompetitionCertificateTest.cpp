// The certificate page and its info page on their shipped templates against the fake competition
// server (its certificate reply set per test), with a probe for the match page beneath, the screen's
// frame buffer filled with a known pattern and the gallery in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/framework/FrameKey.h"
#include "app/network/NetworkManager.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "competition/api/CompetitionModels.h"
#include "competition/certificate/VoltiadCertification.h"
#include "competition/hub/VoltiadHub.h"
#include "competition/hub/VoltiadMatchCard.h"
#include "competition/map/FC1Map.h"
#include "competition/map/TaskCard.h"
#include "competition/map/VoltiadControllers.h"
#include "competition/map/VoltiadMatchAssets.h"
#include "competition/map/VoltiadTaskBase.h"
#include "competition/match/VoltiadMatchPage.h"
#include "competition/play/VoltiadSimulation.h"
#include "competition/play/VoltiadSimulationHelp.h"
#include "competition/ranking/VoltiadRankingBoard.h"
#include "competition/registration/VoltiadUserInfo.h"
#include "competition/widgets/VoltiadWidgets.h"
#include "competition/testing/FakeCompetitionServer.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/objects/GameObject.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/image/FrameBuffer.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/media/Gallery.h"

namespace Voltiad {
namespace {

using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;
using KIVO::testing::ScreenWorld;
using testing::FakeCompetitionServer;
using Json = nlohmann::ordered_json;

// The type stays "school" unless a test passes another, whatever the id, so a test that gives only
// an id shows what the id alone decides.
VoltiadMatchData Match(int matchId, const char* type = "school") {
  VoltiadMatchData match;
  match.matchId = matchId;
  match.type = type;
  match.status = "done";
  return match;
}

// Wraps the members in the success envelope; the reply of a missing certificate is written out by
// its own test instead.
std::string Certificate(const Json& data) { return Json{{"success", true}, {"data", data}}.dump(); }

// The default record of 83.25 seconds is one minute and 23.25 seconds, and the default IC number
// is empty, the case in which its tag is hidden.
Json Data(double record = 83.25, const char* icNumber = "", const char* matchType = "school",
          const char* createdAt = "2024-03-07T10:00:00Z") {
  return {{"matchType", matchType}, {"name", "Ann Lee"}, {"icNumber", icNumber}, {"school", "Kivo School"},
          {"record", record},       {"createdAt", createdAt}};
}

// Expected texts go through the lookup by key, so the tests compare against the localisation table
// and not against a fixed wording.
std::string Text(const char* key) { return KIVO::UtilMethod::GetLocalizedText(key); }

// Gives each screen position a colour that betrays a shift, a flip or a wrong row length in the
// saved picture. The pixel at (260, 70) gets 260 % 251 = 9, 70 % 241 = 70 and 330 % 7 * 30 = 30.
// The last channel ends at 180, so it fits a byte.
engine::Color32 Pattern(int x, int y) {
  return {static_cast<uint8_t>(x % 251), static_cast<uint8_t>(y % 241), static_cast<uint8_t>((x + y) % 7 * 30), 255};
}

// Runs the real certificate page above a probe of the match page. Tests set the server's answer
// with Reply, open the page with Open and save with Download, which hands back the text of the
// toast it caused.
class Certificates : public ScreenWorld {
 protected:
  // The order matters: the templates are registered before Start, and the server runs before its
  // base URL is read. The match page is opened last, so that each test begins with it on screen
  // and a closed certificate has a page to return to.
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_VOLTIAD_MATCH, {.name = "Match"});
    templates->Add(FRAME_KEY::POPUP_TOAST, {.name = "Toast"});
    if (probeCertificate) templates->Add(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE, {.name = "Certificate", .loads = true});
    ASSERT_TRUE(server.Start());
    Start();
    auto urls = std::make_shared<KIVO::UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    KIVO::NetworkManager::Instance()->Urls = urls;
    KIVO::UserManager::Instance()->UserToken = "certificate-test-token";
    // The rectangle expected by the download test, 1400 × 900 at (260, 70), belongs to this
    // resolution.
    engine::Screen::SetResolution(1920, 1080);
    gallery = assets.dir() / "gallery";
    engine::Gallery::SetStorageFolder(gallery);
    Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_MATCH, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
  }
  // The storage folder and the clock are set through static calls and would outlive the test, so
  // both are put back here, also for tests that never changed the clock.
  void TearDown() override {
    engine::Gallery::SetStorageFolder({});
    engine::DateTime::SetUtcNow(std::nullopt);
    ScreenWorld::TearDown();
  }
  // Call it before Open, since opening the page sends the request that this answers.
  void Reply(const std::string& body, int status = 200) {
    server.server().ForceStatus("GET", FakeCompetitionServer::CERTIFICATES, status);
    server.server().OverrideBody("GET", FakeCompetitionServer::CERTIFICATES, body);
  }
  // Opens the page as the match page does and waits until the overlay has gone.
  Page_VoltiadCertification* Open(int matchId = 2) {
    // Counted before opening, so that a request left from an earlier Open in the same test is not
    // taken for this one.
    const size_t asked = server.Requests("/user/matches/").size();
    Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE, {Match(matchId)}).Forget();
    // Three things must hold at once: the page is current, its own request has reached the server,
    // and no popup, the loading overlay included, is left. A miss is reported without stopping, so
    // callers assert the returned page.
    EXPECT_TRUE(Until([this, asked] {
      return Page() && server.Requests("/user/matches/").size() > asked && Manager().PopupStack().empty();
    }, 10));
    // The reply fills the title, also for a match without a certificate; a test of a load that fills
    // nothing finds the title empty after this wait.
    Until([] { return Page() && Page()->txt_title && !Page()->txt_title->text.empty(); }, 5);
    Seconds(0.3);
    return Page();
  }
  // Null whenever another page is current, which lets the tests use it both to wait for the page
  // and to see that it has gone.
  static Page_VoltiadCertification* Page() { return dynamic_cast<Page_VoltiadCertification*>(Manager().CurrentPage()); }
  static Controller_VoltiadCertification* Controller() {
    return Page() ? Page()->gameObject()->GetComponent<Controller_VoltiadCertification>() : nullptr;
  }
  // Counts over the whole journal, so a caller that wants a new toast compares with a count taken
  // earlier.
  static size_t ToastsOpened() {
    size_t n = 0;
    for (const std::string& line : KIVO::testing::Journal()) n += line == "Toast.OnOpen";
    return n;
  }
  // The text is the first argument the toast was opened with. No toast gives a marker of its own,
  // so it can't be mistaken for a toast with an empty text.
  static std::string LastToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    auto* probe = toasts.empty() ? nullptr : toasts.back()->gameObject()->GetComponent<KIVO::testing::ProbeScreenController>();
    return probe ? probe->lastArgs.Get<std::string>(0).value_or("") : "<no toast>";
  }
  // Presses download and waits for its toast.
  std::string Download() {
    // The count is taken before the press; otherwise a toast of an earlier download would end the
    // wait at once.
    const size_t toasts = ToastsOpened();
    Page()->btn_download->Press();
    EXPECT_TRUE(Until([toasts] { return ToastsOpened() > toasts; }, 2));
    return LastToast();
  }
  // An album that was never created counts as empty. "ScreenShots" must not be a plain file at
  // this point, because iterating over it would throw.
  std::vector<std::filesystem::path> Saved() const {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::exists(gallery / "ScreenShots"))
      for (const auto& entry : std::filesystem::directory_iterator(gallery / "ScreenShots")) files.push_back(entry.path());
    return files;
  }

  // Read once, in SetUp, when the templates are registered; a derived fixture has to set it before
  // calling the base SetUp.
  bool probeCertificate = false;
  FakeCompetitionServer server;
  std::filesystem::path gallery;
};

TEST(CertificateTexts, TheRecordIsCutToHundredthsAndTheLevelCapitalised) {
  struct Time {
    double seconds;
    const char* text;
  };
  // 3725.5 is 3600 + 120 + 5.5, hence one hour, two minutes and 5.50 seconds. 59.999 tells cutting
  // from rounding: rounded, it would become a full minute. A negative time shows as zero.
  for (const Time& t : {Time{3725.5, "01:02:05.50"}, Time{59.999, "00:00:59.99"}, Time{0, "00:00:00.00"},
                        Time{83.25, "00:01:23.25"}, Time{-3, "00:00:00.00"}}) {
    SCOPED_TRACE(t.seconds);
    EXPECT_EQ(Controller_VoltiadCertification::RecordText(t.seconds), t.text);
  }
  struct Level {
    const char* type;
    const char* text;
  };
  // The one-letter and the empty type are the edges: no rest to append, and no first character to
  // capitalise.
  for (const Level& l : {Level{"school", "School Level"}, Level{"qualifying", "Qualifying Level"}, Level{"s", "S Level"},
                         Level{"", " Level"}}) {
    SCOPED_TRACE(l.type);
    EXPECT_EQ(Controller_VoltiadCertification::MatchLevelText(l.type), l.text);
  }
}

TEST_F(Certificates, TheCertificateFillsItsTexts) {
  Reply(Certificate(Data(3725.5)));
  Page_VoltiadCertification* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->txt_title->text, Text("text_voltiad") + " : FC-1");
  EXPECT_EQ(page->txt_match->text, "School Level");
  EXPECT_EQ(page->txt_name->text, "Ann Lee");
  EXPECT_EQ(page->txt_school->text, "Kivo School");
  EXPECT_EQ(page->txt_record->text, "01:02:05.50");
  // The reply holds a full time stamp, "2024-03-07T10:00:00Z", of which only the date part is
  // shown.
  EXPECT_EQ(page->txt_date->text, "2024-03-07");
  EXPECT_EQ(page->txt_nameTag->text, Text("text_name"));
  EXPECT_EQ(page->txt_schoolTag->text, Text("text_school"));
  EXPECT_EQ(page->txt_icNo->text, "");
  EXPECT_FALSE(page->txt_icNoTag->gameObject()->activeSelf()) << "an empty IC number hides its tag";
}

TEST_F(Certificates, TheICTagShowsForAnICNumberAndShortOrEmptyMembersShowAsTheyAre) {
  struct Case {
    const char* ic;
    bool tag;
    const char* type;
    const char* createdAt;
    const char* level;
    const char* date;
  };
  // "2024" is shorter than a full date and has to appear unchanged. An IC number of three spaces
  // keeps its spaces in the text but counts as blank for the tag, so the tag stays hidden.
  for (const Case& c : {Case{"900101-14-5555", true, "qualifying", "2024", "Qualifying Level", "2024"},
                        Case{"   ", false, "", "", " Level", ""}}) {
    SCOPED_TRACE(c.ic);
    Reply(Certificate(Data(59.999, c.ic, c.type, c.createdAt)));
    Page_VoltiadCertification* page = Open();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txt_icNo->text, c.ic);
    EXPECT_EQ(page->txt_icNoTag->gameObject()->activeSelf(), c.tag);
    EXPECT_EQ(page->txt_match->text, c.level);
    EXPECT_EQ(page->txt_date->text, c.date);
    EXPECT_EQ(page->txt_record->text, "00:00:59.99");
    // Goes back to the match page, so that the next case waits for a freshly opened certificate
    // instead of finding this one.
    Manager().CloseFrame(false);
    Seconds(0.3);
  }
}

TEST_F(Certificates, TheMatchPicksTheCertificateKind) {
  Reply(Certificate(Data()));
  struct Case {
    int matchId;
    const char* path;
  };
  // All four matches carry the type "school" from Match, so the "qualifying" path for 16 and 1 can
  // only come from the id.
  for (const Case& c : {Case{6, "/user/matches/6/certificates/school"}, Case{2, "/user/matches/2/certificates/school"},
                        Case{16, "/user/matches/16/certificates/qualifying"}, Case{1, "/user/matches/1/certificates/qualifying"}}) {
    SCOPED_TRACE(c.matchId);
    ASSERT_TRUE(Open(c.matchId));
    EXPECT_EQ(server.Requests("/user/matches/").back().path, c.path);
    Manager().CloseFrame(false);
    Seconds(0.3);
  }
}

TEST_F(Certificates, WithoutACertificateOnlyTheTitleIsFilled) {
  // The reply fails in both ways the page could notice, by the HTTP status and by its success
  // member.
  Reply(R"({"success":false,"code":404021,"message":"CERTIFICATE_NOT_FOUND"})", 404);
  Page_VoltiadCertification* page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->txt_title->text, Text("text_voltiad") + " : FC-1");
  for (auto* text : {page->txt_match.Get(), page->txt_name.Get(), page->txt_school.Get(), page->txt_record.Get(),
                     page->txt_date.Get()})
    EXPECT_EQ(text->text, "") << text->gameObject()->name;
  EXPECT_EQ(page->txt_nameTag->text, Text("text_name")) << "the template's own tag stays";
  EXPECT_EQ(Download(), Text("text_certificateSaved")) << "what is shown can still be saved";
}

TEST_F(Certificates, ADownloadSavesThePatternOfTheCertificateRectangleWithoutTheButtons) {
  Reply(Certificate(Data()));
  Page_VoltiadCertification* page = Open();
  ASSERT_TRUE(page);
  // The whole screen is painted, not just the rectangle, so a capture from the wrong place still
  // yields known but different colours.
  for (int y = 0; y < engine::FrameBuffer::height(); ++y)
    for (int x = 0; x < engine::FrameBuffer::width(); ++x) engine::FrameBuffer::SetPixel(x, y, Pattern(x, y));
  // The expected rectangle is centred on (960, 520): 960 - 1400 / 2 = 260 and 520 - 900 / 2 = 70.
  const engine::PixelRect area = Controller()->GetCaptureRect();
  EXPECT_EQ(area.width, 1400);
  EXPECT_EQ(area.height, 900);
  EXPECT_EQ(area.x, 260);
  EXPECT_EQ(area.y, 70);

  std::vector<bool> buttonsAtCapture;
  // Notes at each frame end whether either button is active. The first entry belongs to the first
  // frame end after the press, by which time both must already be hidden.
  engine::Loop::HandlerId probe = engine::Loop::AddPhaseHandler(engine::FramePhase::END_OF_FRAME, -1000, [&] {
    buttonsAtCapture.push_back(page->btn_back->gameObject()->activeSelf() || page->btn_download->gameObject()->activeSelf());
  });
  EXPECT_EQ(Download(), Text("text_certificateSaved"));
  // The handler refers to locals of this test, so it must not outlive them.
  engine::Loop::RemovePhaseHandler(probe);
  ASSERT_FALSE(buttonsAtCapture.empty());
  EXPECT_FALSE(buttonsAtCapture.front()) << "both buttons are hidden while the screen is read";
  EXPECT_TRUE(page->btn_back->gameObject()->activeSelf());
  EXPECT_TRUE(page->btn_download->gameObject()->activeSelf());

  const std::filesystem::path saved = gallery / "ScreenShots" / "newPic.png";
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The starting size doesn't matter, since loading the file replaces it; the size checks below
  // therefore speak about the saved picture.
  engine::Texture2D picture(1, 1);
  ASSERT_TRUE(picture.LoadImage(bytes));
  ASSERT_EQ(picture.width(), area.width);
  ASSERT_EQ(picture.height(), area.height);
  const std::vector<engine::Color32> pixels = picture.GetPixels32();
  // Steps of 37 rows and 41 columns sample 25 × 35 = 875 of the 1,260,000 pixels. Row 0 of the
  // picture is compared with screen row area.y, so the vertical order is checked too.
  for (int y = 0; y < area.height; y += 37)
    for (int x = 0; x < area.width; x += 41) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      ASSERT_EQ(pixels[static_cast<size_t>(y) * area.width + x], Pattern(area.x + x, area.y + y));
    }

  // The same file name is used again, so the gallery has to find a free one instead of
  // overwriting.
  EXPECT_EQ(Download(), Text("text_certificateSaved"));
  EXPECT_EQ(Saved().size(), 2u) << "the second save keeps the first";
  EXPECT_TRUE(std::filesystem::exists(gallery / "ScreenShots" / "newPic (1).png"));
}

TEST_F(Certificates, AFailedSaveOrAnEmptyRectangleShowsTheFailureOnly) {
  Reply(Certificate(Data()));
  ASSERT_TRUE(Open());
  // Nothing has been saved yet, and a stream doesn't create missing folders, so the gallery folder
  // is made by hand for the blocking file.
  std::filesystem::create_directories(gallery);
  std::ofstream(gallery / "ScreenShots") << "a file where the album should be";
  EXPECT_EQ(Download(), Text("message_load_failed"));
  // The buttons must come back after a failure as well, or the page could not be left or the
  // download retried.
  EXPECT_TRUE(Page()->btn_download->gameObject()->activeSelf());

  // With the blocking file gone, only the empty rectangle can cause the second failure, and Saved
  // can look for the album again.
  std::filesystem::remove(gallery / "ScreenShots");
  Controller()->tr_certificate->sizeDelta = {0, 0};
  EXPECT_EQ(Download(), Text("message_load_failed"));
  EXPECT_TRUE(Saved().empty());
  EXPECT_EQ(ToastsOpened(), 2u) << "no success toast beside the failures";
}

TEST_F(Certificates, BackClosesThePageAndALoadEndingAfterItFillsNothing) {
  Reply(Certificate(Data()));
  ASSERT_TRUE(Open());
  Page()->btn_back->Press();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));

  // Holding the reply keeps the load pending while the page is destroyed. Open can't be used here,
  // because it waits for the overlay to go and the title to be filled.
  server.server().Hold("GET", FakeCompetitionServer::CERTIFICATES);
  const size_t asked = server.Requests("/user/matches/").size();
  Manager().OpenPageWithLoadingAsync(KIVO::Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE, {Match(2)}).Forget();
  // Waits for the request to arrive, so the page is destroyed during the load and not before it.
  ASSERT_TRUE(Until([this, asked] { return Page() && server.Requests("/user/matches/").size() > asked; }));
  Manager().DestroyFrame(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE);
  Seconds(0.2);
  server.server().Release("GET", FakeCompetitionServer::CERTIFICATES);
  // Leaves time for the released reply to reach the ended load; a continuation that still touched
  // the page would run here.
  Seconds(2);
  EXPECT_EQ(Page(), nullptr);
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<Page_VoltiadCertification>(true).empty());
}

// Puts a probe in place of the certificate page, so that the arguments the info page passes on can
// be read.
class CertificateInfo : public Certificates {
 protected:
  void SetUp() override {
    // Must come before the base SetUp, which reads the flag while registering the templates.
    probeCertificate = true;
    Certificates::SetUp();
  }
};

TEST_F(CertificateInfo, ConfirmOpensTheCertificateWithTheTypedTextsAndTodaysDate) {
  // TearDown puts back the clock but not the time zone, so the test keeps the old offset and
  // restores it itself.
  const int offset = engine::DateTime::timeZoneOffsetMinutes();
  engine::DateTime::SetTimeZoneOffset(0);
  // Noon UTC with a zero offset makes today 7 March 2024 on any machine.
  engine::DateTime::SetUtcNow(engine::DateTime::Make(2024, 3, 7, 12));
  Manager().OpenPageAsync(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE_INFO, {Match(16, "qualifying")}).Forget();
  ASSERT_TRUE(Until([] { return dynamic_cast<Page_VoltiadCertificateInfo*>(Manager().CurrentPage()) != nullptr; }));
  auto* page = dynamic_cast<Page_VoltiadCertificateInfo*>(Manager().CurrentPage());
  page->inputField_name->SetText("Ann Lee");
  page->inputField_school->SetText("Kivo School");
  bool tek = false;
  // The overlay is there only for a while, so it is looked for at each frame end and a single
  // sighting is remembered.
  engine::Loop::HandlerId watch = engine::Loop::AddPhaseHandler(engine::FramePhase::END_OF_FRAME, 0, [&] {
    KIVO::Frame* overlay = Manager().LoadingPopup();
    tek = tek || (overlay && overlay->gameObject()->name.find("Popup_LoadingTek") != std::string::npos);
  });
  page->btn_confirm->Press();
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE) != nullptr; }));
  engine::Loop::RemovePhaseHandler(watch);
  EXPECT_TRUE(tek) << "the certificate opens behind TEK";
  // The order is part of the contract between the two pages: match, name, school, date.
  const engine::Args& args = *ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_CERTIFICATE);
  EXPECT_EQ(args.Get<VoltiadMatchData>(0)->matchId, 16);
  EXPECT_EQ(args.Get<std::string>(1), "Ann Lee");
  EXPECT_EQ(args.Get<std::string>(2), "Kivo School");
  EXPECT_EQ(args.Get<std::string>(3), "2024. 3. 7");
  engine::DateTime::SetTimeZoneOffset(offset);

  // Closing the probe uncovers the info page again, whose own back button must then lead to the
  // match page.
  Manager().CloseFrame(false);
  ASSERT_TRUE(Until([] { return dynamic_cast<Page_VoltiadCertificateInfo*>(Manager().CurrentPage()) != nullptr; }));
  dynamic_cast<Page_VoltiadCertificateInfo*>(Manager().CurrentPage())->btn_back->Press();
  EXPECT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MATCH) != nullptr; }));
}

}  // namespace
}  // namespace Voltiad
