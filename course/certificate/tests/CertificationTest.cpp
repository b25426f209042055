// The certificate page and its guide from their shipped templates: the capture rectangle, the
// programs, the date, and the download into a temporary gallery folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/framework/UIManager.h"
#include "app/popups/toast/Toast.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/util/UtilMethod.h"
#include "course/certificate/Certification.h"
#include "course/clang/ChapterCards.h"
#include "course/clang/ChapterMission.h"
#include "course/clang/Controller_ChapterDetail.h"
#include "course/clang/Model_ChapterDetail.h"
#include "course/clang/Page_ChapterDetail.h"
#include "course/data/ExploringContents.h"
#include "course/data/LearningCourseAssets.h"
#include "course/data/Model_LearningCourse.h"
#include "course/map/cards/CardBases.h"
#include "course/map/cards/LearningStepContentCard.h"
#include "course/map/cards/StepCards.h"
#include "course/editor/done/LearningCourseDone.h"
#include "course/editor/done/LearningCourseDonePt.h"
#include "course/editor/simulation/Controller_CodingSimulation.h"
#include "course/editor/simulation/Page_CodingSimulation.h"
#include "course/editor/lesson/CodingLessonPt.h"
#include "course/editor/project/Project.h"
#include "course/editor/project/ProjectCard.h"
#include "course/map/Controller_LearningCourse.h"
#include "course/map/Page_LearningCourse.h"
#include "course/map/select/Controller_SelectCourse.h"
#include "course/map/select/Page_SelectCourse.h"
#include "course/mission/BlockCodingMissionTutorial.h"
#include "course/mission/Controller_CodingMission.h"
#include "course/mission/Page_CodingMission.h"
#include "course/mission/taps/MissionWidgets.h"
#include "course/mission/taps/TouchedInputModule.h"
#include "course/mission/tutorials/ModalTutorials.h"
#include "course/mission/tutorials/Tutorials.h"
#include "course/mission/uiclick/UiClickTutorial.h"
#include "course/steps/Controller_LearningStepContents.h"
#include "course/steps/Model_LearningStepContents.h"
#include "course/steps/Page_LearningStepContents.h"
#include "course/steps/cards/PracticeCards.h"
#include "course/steps/theory/Controller_Theory.h"
#include "course/steps/theory/Page_Theory.h"
#include "platform/core/device/Screen.h"
#include "platform/core/loop/Loop.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/image/Texture2D.h"
#include "platform/device/media/Gallery.h"

namespace LearningCourse {
namespace {

using KIVO::FRAME_KEY;
using PROGRAM = KIVO::Enum::LEARNING_STEP_PROGRAM;

// Runs the certificate screens in a test world with a stub lobby underneath, so that Back has a
// page to return to. Open starts the page without awaiting it and then steps the world until Shown
// finds the controller. SetUp and the tests change the gallery folder, clock and screen size,
// which are static state shared beyond one test, so TearDown puts them back before the base class
// takes the world down.
class Certificates : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
    Start();
    gallery = assets.dir() / "gallery";
    engine::Gallery::SetStorageFolder(gallery);
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    // A fatal failure in SetUp makes the test body be skipped, so no test runs without the lobby
    // open.
    ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  void TearDown() override {
    engine::Gallery::SetStorageFolder({});
    engine::DateTime::SetUtcNow(std::nullopt);
    engine::Screen::SetResolution(1920, 1080);
    ScreenWorld::TearDown();
  }
  Controller_Certification* Open(engine::Args args) {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_CERTIFICATION, std::move(args)).Forget();
    // The result of the wait is ignored; if the page does not open in time, Shown() returns null
    // and the caller sees that.
    Until([] { return Shown() != nullptr; });
    return Shown();
  }
  static Controller_Certification* Shown() {
    KIVO::Frame* page = Manager().CurrentPage();
    // While the lobby is current this is null as well, because its object has no
    // Controller_Certification. That lets Open tell the two pages apart.
    return page ? page->gameObject()->GetComponent<Controller_Certification>() : nullptr;
  }
  static std::string ToastText() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    // The last entry of the stack is read. The marker text keeps "no toast" distinct from a toast
    // whose message is empty.
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<KIVO::Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }
  std::filesystem::path gallery;
};

TEST_F(Certificates, TheCaptureIsTheCentredCertificateAreaOfTheScreen) {
  struct Case {
    int w, h, x, y, width, height;
  };
  // The cases cover both branches of FitToResolution. The third works out as 2048 / 1.778,
  // truncated to 1151, less 2 = 1149 high, with (1536 - 1149) / 2 = 193 above it.
  for (const Case& c : {Case{1920, 1080, 0, 1, 1920, 1077}, Case{2400, 1080, 241, 0, 1918, 1080}, Case{2048, 1536, 0, 193, 2048, 1149}}) {
    SCOPED_TRACE(c.w);
    // The size has to be set before Open, because the rectangle is measured in OnOpen.
    engine::Screen::SetResolution(c.w, c.h);
    Controller_Certification* page = Open({"Ann", PROGRAM::BASIC});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->minX, c.x);
    EXPECT_EQ(page->minY, c.y);
    EXPECT_EQ(page->rectWidth, c.width);
    EXPECT_EQ(page->rectHeight, c.height);
    Manager().CloseFrame(false);
    // Time for the close to finish. Otherwise the next Open could find the old controller at once
    // and check the previous case's numbers.
    Seconds(0.5);
  }
}

TEST_F(Certificates, EachProgramShowsItsBackgroundAndTheNameAndLocalDate) {
  // TearDown does not restore the offset, so the test remembers it and sets it back on its last
  // line.
  const int offset = engine::DateTime::timeZoneOffsetMinutes();
  engine::DateTime::SetTimeZoneOffset(0);
  // With a fixed clock and a zero offset the local day equals the UTC day, so the expected texts
  // do not depend on the machine. Single digits were chosen to show the padding: 3 becomes 03 and
  // 7 becomes 07.
  engine::DateTime::SetUtcNow(engine::DateTime::Make(2026, 3, 7, 12));
  struct Case {
    engine::Args args;
    const char* shown;
    bool cHeadline;
  };
  // The last case passes no program and expects the same result as BASIC, which checks the default
  // in OnOpen.
  const std::vector<Case> cases = {{{"Ann", PROGRAM::BASIC}, "gmo_background_basic", false},
                                   {{"Ann", PROGRAM::MASTER}, "gmo_background_master", false},
                                   {{"Ann", PROGRAM::CLANG_MASTER}, "gmo_background_cLangMaster", true},
                                   {{"Ann"}, "gmo_background_basic", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Page_Certification* page = Open(c.args)->page_Certification();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->txt_name->text, "Ann");
    EXPECT_EQ(page->txt_month->text, "03");
    EXPECT_EQ(page->txt_date->text, "07");
    // Comparing every background with the expected name also proves that the other two are off,
    // not just that the right one is on.
    EXPECT_EQ(page->gmo_background_basic->activeSelf(), std::string(c.shown) == "gmo_background_basic");
    EXPECT_EQ(page->gmo_background_master->activeSelf(), std::string(c.shown) == "gmo_background_master");
    EXPECT_EQ(page->gmo_background_cLangMaster->activeSelf(), std::string(c.shown) == "gmo_background_cLangMaster");
    // Equality with the flag checks both directions: the C language certificate must have this
    // colour and the others must not.
    EXPECT_EQ(page->txt_headline->color == KIVO::KIVOColor::primary_700(), c.cHeadline);
    EXPECT_EQ(page->txt_subheadline->text == KIVO::UtilMethod::GetLocalizedText("text_cLanguage_master"), c.cHeadline);
    Manager().CloseFrame(false);
    Seconds(0.5);
  }
  engine::DateTime::SetTimeZoneOffset(offset);
}

TEST_F(Certificates, ADownloadCapturesWithoutTheButtonsAndSavesAPngEachTime) {
  engine::Screen::SetResolution(1920, 1080);
  Controller_Certification* controller = Open({"Ann", PROGRAM::MASTER});
  ASSERT_TRUE(controller);
  Page_Certification* page = controller->page_Certification();
  std::vector<bool> buttonsAtCapture;
  // The probe records at each end of frame whether either button is active. It is added before the
  // press so that the frame of the capture is among its samples.
  engine::Loop::HandlerId probe = engine::Loop::AddPhaseHandler(engine::FramePhase::END_OF_FRAME, -1000, [&] {
    buttonsAtCapture.push_back(page->btn_back->gameObject()->activeSelf() || page->btn_download->gameObject()->activeSelf());
  });
  page->btn_download->Press();
  Seconds(0.1);
  // The handler refers to locals of this test by reference, so it is removed as soon as the
  // samples are taken.
  engine::Loop::RemovePhaseHandler(probe);
  ASSERT_FALSE(buttonsAtCapture.empty());
  // Only the first sample is checked, since later frames rightly show the buttons again.
  EXPECT_FALSE(buttonsAtCapture.front()) << "the buttons are hidden while the screen is read";
  EXPECT_TRUE(page->btn_back->gameObject()->activeSelf());
  EXPECT_TRUE(page->btn_download->gameObject()->activeSelf());
  Until([] { return ToastText() != "<no toast>"; }, 1);
  EXPECT_EQ(ToastText(), KIVO::UtilMethod::GetLocalizedText("text_certificateSaved"));
  const std::filesystem::path saved = gallery / "ScreenShots" / "newPic.png";
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Texture2D picture(1, 1);
  ASSERT_TRUE(picture.LoadImage(bytes));
  // LoadImage replaces the 1x1 start size with that of the file. 1920x1077 is the rectangle
  // computed for this screen, so the capture used it and not the full height of 1080.
  EXPECT_EQ(picture.width(), 1920);
  EXPECT_EQ(picture.height(), 1077);

  page->btn_download->Press();
  Seconds(0.2);
  // Both downloads ask for the same file name; the second has to appear beside the first under a
  // numbered name instead of replacing it.
  EXPECT_TRUE(std::filesystem::exists(gallery / "ScreenShots" / "newPic (1).png"));
}

TEST_F(Certificates, AFailingSaveShowsOnlyTheErrorToast) {
  // This takes away the folder given in SetUp, so the gallery has nowhere to save and the routine
  // must take its failure path.
  engine::Gallery::SetStorageFolder({});
  Page_Certification* page = Open({"Ann", PROGRAM::BASIC})->page_Certification();
  page->btn_download->Press();
  Seconds(0.2);
  Until([] { return ToastText() != "<no toast>"; }, 1);
  // Exactly one toast shows that the success message did not appear along with the error.
  EXPECT_EQ(Manager().ToastStack().size(), 1u);
  EXPECT_EQ(ToastText(), KIVO::UtilMethod::GetLocalizedText("text_certificateSaveFailed"));
  EXPECT_TRUE(page->btn_download->gameObject()->activeSelf());
}

TEST_F(Certificates, BackClosesThePageAndTheGuideClosesWithoutRefresh) {
  Page_Certification* page = Open({"Ann", PROGRAM::BASIC})->page_Certification();
  page->btn_back->Press();
  ASSERT_TRUE(Until([] { return KIVO::testing::OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));

  Manager().OpenPopupAsync(FRAME_KEY::POPUP_CERTIFICATION_GUIDE, {}).Forget();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_CERTIFICATION_GUIDE"; })) << TopPopupKey();
  auto* guide = dynamic_cast<Popup_CertificationGuide*>(Manager().PopupStack().back());
  ASSERT_TRUE(guide);
  using engine::testing::Journal;
  // The journal already holds entries from opening the pages, so only those written after this
  // index are examined.
  const size_t refreshes = Journal().size();
  guide->btn_back->Press();
  ASSERT_TRUE(Until([] { return PopupKeys().empty(); }));
  // Closing with CloseFrame(false) must not refresh the page underneath, so no new entry may
  // mention OnRefresh.
  for (size_t i = refreshes; i < Journal().size(); ++i) EXPECT_EQ(Journal()[i].find("OnRefresh"), std::string::npos) << Journal()[i];
}

}  // namespace
}  // namespace LearningCourse
