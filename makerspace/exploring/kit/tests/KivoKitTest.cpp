// The kit list from its shipped template, opened as the lobby opens it (behind TEK) over a probe lobby,
// against the course test server (course 2's chapters), with probes for the catalogue and the kit
// course page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "course/testing/CourseTestServer.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/WorkerWait.h"
#include "platform/ui/driver/UiDriver.h"

namespace KIVO::testing {
namespace {

using LearningCourse::Common::ChapterDTO;
using LearningCourse::testing::CourseTestServer;
// Requests are counted, and failures forced, under this path; the 2 in it is Model_KivoKit's
// COURSE_ID.
constexpr const char* CHAPTERS_2 = "/user/courses/2/chapters/progress";

// Puts a signed-in learner, a local course server and probe pages around the real kit list. A test
// adjusts the user, the replies or the assets first, then calls StartOnLobby and opens the page,
// because the loading under test happens during the opening.
class KivoKit : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    ASSERT_TRUE(server.Start());
    // course 2 comes from the fixture: chapter 21 with its practice link
    auto urls = std::make_shared<UrlList>();
    // Sends the app's API calls to the local server, whose base URL is read after Start.
    urls->devKivoApiUrl = server.baseUrl();
    NetworkManager::Instance()->Urls = urls;
    Data::User::User learner;
    learner.uid = "1001";
    UserManager::Instance()->SetCurrentUser(learner);
    // The first test expects this token back in the Authorization header.
    UserManager::Instance()->UserToken = CourseTestServer::TOKEN;
    templates->Add(FRAME_KEY::PAGE_LOBBY_START, {.name = "Lobby"});
    // The probes replace the real pages and record the arguments they were opened with. The two
    // marked as loading are those the kit list opens through OpenPageWithLoadingAsync.
    templates->Add(FRAME_KEY::PAGE_EXPLORING_MAIN, {.name = "Catalogue", .loads = true});
    templates->Add(FRAME_KEY::PAGE_KIVO_KIT_CONTENT, {.name = "KitCourse", .loads = true});
  }
  void StartOnLobby() {
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    // A failed assertion here leaves only this helper, not the calling test; the tests assert on
    // the opened page afterwards.
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  // Null while another page is on top, because the cast fails.
  static Page_KivoKit* Shown() { return dynamic_cast<Page_KivoKit*>(Manager().CurrentPage()); }
  // Opens the kit list as the lobby does and runs until its overlay is gone.
  Page_KivoKit* Open() {
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
    // Both conditions are needed: the page can be current while its loading overlay still counts
    // as a popup. If the wait runs out, the result may be null, so callers assert on it.
    engine::testing::RunUntilDelivered([] { return Shown() != nullptr && PopupKeys().empty(); }, 600);
    Seconds(2);
    return Shown();
  }
  static void Deliver(const std::function<bool()>& until) { engine::testing::RunUntilDelivered(until, 600); }
  int ChapterRequests() const { return static_cast<int>(server.Requests(CHAPTERS_2).size()); }
  CourseTestServer server;
};

// Follows the data from the opening to the click: one request with the bearer token, one step and
// one chapter in the model, then the same objects as arguments of the course page.
TEST_F(KivoKit, OpeningLoadsTheCourseAndOneChaptersRequestWithTheBearer) {
  StartOnLobby();
  Page_KivoKit* page = Open();
  ASSERT_TRUE(page);
  ASSERT_EQ(ChapterRequests(), 1);
  const auto request = server.Requests(CHAPTERS_2)[0];
  // The server's record holds the header in hashed form, so the expected value is hashed the same
  // way before comparing.
  EXPECT_EQ(engine::net::FindHeader(request.headers, "Authorization"),
            engine::testing::LoopbackServer::HashSecret(std::string("Bearer ") + CourseTestServer::TOKEN));
  EXPECT_TRUE(Sent("viewed_selectProject"));
  auto* model = page->gameObject()->GetComponent<Model_KivoKit>();
  ASSERT_TRUE(model && model->learningCourse());
  EXPECT_EQ(model->learningCourse()->learningCourseSteps.size(), 1u);
  ASSERT_TRUE(model->chapterApiDataList()) << ::testing::PrintToString(log.Texts());
  ASSERT_EQ(model->chapterApiDataList()->size(), 1u);

  ASSERT_TRUE(engine::ui::Click("Page_KivoKit/btn_moodLamp").ok);
  Deliver([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT_CONTENT) != nullptr; });
  const engine::Args* args = ProbeArgs(FRAME_KEY::PAGE_KIVO_KIT_CONTENT);
  ASSERT_TRUE(args);
  // Course, chapters and atlas. The atlas counts as an argument, though its value is not checked
  // here.
  EXPECT_EQ(args->size(), 3u);
  // value_or(nullptr) makes a missing argument and a null course fail alike.
  EXPECT_TRUE(args->Get<std::shared_ptr<LearningCourse::Common::LearningCourse>>(0).value_or(nullptr));
  EXPECT_EQ(args->Get<std::vector<ChapterDTO>>(1).value_or(std::vector<ChapterDTO>{}).size(), 1u);
}

TEST_F(KivoKit, AFailedChapterRequestShowsTheToastAndTheOpeningStillCompletes) {
  // Set before the opening, since that is when the chapters are requested. Status and body both
  // report the failure.
  server.server().ForceStatus("GET", CHAPTERS_2, 500);
  server.server().OverrideBody("GET", CHAPTERS_2, R"({"success": false, "statusCode": 500})");
  StartOnLobby();
  Page_KivoKit* page = Open();
  ASSERT_TRUE(page);
  // The event still goes out, because the chapter error is caught inside LoadChapterProgress and
  // the loading task ends normally.
  EXPECT_TRUE(Sent("viewed_selectProject"));
  EXPECT_GE(LogLines("The kit course's chapters did not load"), 1);
  EXPECT_FALSE(page->gameObject()->GetComponent<Model_KivoKit>()->chapterApiDataList());
}

TEST_F(KivoKit, AGuestsChaptersAreStoredThenRead) {
  // Replaces the learner from SetUp before the page opens, so LoadChapterProgress takes its guest
  // branch.
  UserManager::Instance()->SetUserAnonymous();
  UserManager::Instance()->UserToken = "anonymous";
  StartOnLobby();
  Page_KivoKit* page = Open();
  ASSERT_TRUE(page);
  // The filled preference shows that the copy was stored; the list in the model shows that it
  // could be read back.
  EXPECT_FALSE(engine::Prefs::GetString("localChapterData_2", "").empty());
  ASSERT_TRUE(page->gameObject()->GetComponent<Model_KivoKit>()->chapterApiDataList());
  EXPECT_TRUE(Sent("viewed_selectProject"));
}

TEST_F(KivoKit, AFailingCourseAssetTakesTheFailureRoadWithoutTheEvent) {
  // The broken JSON must be in place before the page opens, because the course is the first thing
  // it loads.
  assets.Write("makerspace/kit/asset_learningCourse_moodLamp.json", "{ not json");
  StartOnLobby();
  // Opened directly rather than through Open(), which waits for the kit list to be shown; here the
  // lobby is expected to come back.
  Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::TEK, FRAME_KEY::PAGE_KIVO_KIT, {}).Forget();
  Deliver([] { return Manager().KeyOf(Manager().CurrentPage()) == FRAME_KEY::PAGE_LOBBY_START && PopupKeys().empty(); });
  Seconds(1);
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_LOBBY_START);
  EXPECT_FALSE(Sent("viewed_selectProject"));
}

TEST_F(KivoKit, TheSmartCarOnlyAnnouncesItself) {
  StartOnLobby();
  ASSERT_TRUE(Open());
  ASSERT_TRUE(engine::ui::Click("Page_KivoKit/btn_smartCar").ok);
  Seconds(0.2);
  EXPECT_TRUE(Sent("viewed_preparingService"));
  // The click must leave the kit list as the current page.
  EXPECT_EQ(Manager().KeyOf(Manager().CurrentPage()), FRAME_KEY::PAGE_KIVO_KIT);
}

TEST_F(KivoKit, MoreOpensTheCatalogueAtOnceOrAfterTheExploringDownload) {
  // The shipped Exploring content (150,000 bytes) on the content source, and more of the label.
  std::filesystem::create_directories(assets.dir() / "remote" / "makerspace");
  std::ofstream(assets.dir() / "remote" / "makerspace" / "ExploringContent.txt") << std::string(150'000, 'e');
  // With the 150,000 bytes above this makes 2,500,000, which the popup shows as 2.50MB.
  assets.AddRemote("makerspace/remote/ExploringMore", "Exploring", 2'350'000);
  StartOnLobby();
  ASSERT_TRUE(Open());
  ASSERT_TRUE(engine::ui::Click("Page_KivoKit/btn_more").ok);
  Deliver([] { return TopPopupKey() == "POPUP_ADDITIONAL_RESOURECS_DOWNLOAD"; });
  ASSERT_EQ(TopPopupKey(), "POPUP_ADDITIONAL_RESOURECS_DOWNLOAD");
  // The catalogue must stay closed while the popup waits for an answer.
  EXPECT_EQ(OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN), nullptr);
  Seconds(0.5);
  const std::string shown = engine::ui::Dump();
  // The quotes are part of the search, so a longer text that merely ends in 2.50MB does not match.
  EXPECT_NE(shown.find("\"2.50MB\""), std::string::npos) << shown;
  ASSERT_TRUE(engine::ui::Click("button_download").ok);
  Deliver([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN) != nullptr; });
  ASSERT_NE(OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN), nullptr);
  Seconds(3);
  // Closes the catalogue, so that the second click finds the kit list on top again.
  Manager().CloseFrame(false);
  Seconds(1);
  // Now on the device: straight to the catalogue.
  ASSERT_TRUE(engine::ui::Click("Page_KivoKit/btn_more").ok);
  // No download button is pressed this time: with nothing left to fetch, the completion runs
  // directly.
  Deliver([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN) != nullptr; });
  EXPECT_NE(OpenedProbe(FRAME_KEY::PAGE_EXPLORING_MAIN), nullptr);
}

}  // namespace
}  // namespace KIVO::testing
