// The lobby on a copy of the shipped assets, the server a loopback server, every feature page a probe
// that hands its loading task to the overlay as its feature does.
#include <gtest/gtest.h>

#include <mutex>

#include "app/audio/AudioManager.h"
#include "app/common/LearningCourseEnum.h"
#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/popups/alert/Alerts.h"
#include "app/popups/toast/Toast.h"
#include "app/popups/twobutton/TwoButtonPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "platform/cloud/Analytics.h"
#include "platform/core/device/Application.h"
#include "platform/core/text/Culture.h"
#include "platform/core/text/DateTime.h"
#include "platform/core/text/TextFormat.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/WorkerWait.h"

namespace KIVO::testing {
namespace {

using engine::testing::LoopbackServer;
using engine::testing::ReceivedRequest;
using engine::testing::Reply;
using LearningCourse::Common::LearningCourseEnum;

constexpr const char* TOKEN = "token-of-learner-1001";
// The numeric id 1001 is expected back as the text "1001", both in uid and as the analytics user.
constexpr const char* USER = R"({"success":true,"data":{"id":1001,"email":"l@k.t","nickName":"learner1","isTemp":false,
  "authProvider":"E","department":{"id":7,"name":"Class room 7","isActivated":true,"createdAt":null}}})";

// SetUp prepares probes, the route and preferences but does not start the world. OpenLobby or the
// test calls Start, so remote assets can still be added before that.
class Lobby : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The third value is true where the probe hands a task to the loading overlay when it opens.
    for (auto [key, name, loads] : {std::tuple{FRAME_KEY::PAGE_APP_TITLE, "Title", false},
                                    {FRAME_KEY::POPUP_NOTICE, "Notice", false},
                                    {FRAME_KEY::PAGE_SELECT_COURSE, "SelectCourse", false},
                                    {FRAME_KEY::PAGE_LEARNING_COURSE, "LearningCourse", true},
                                    {FRAME_KEY::PAGE_KIVO_KIT, "KivoKit", true},
                                    {FRAME_KEY::PAGE_CODING_GAME_WORLD, "CodingGameWorld", true},
                                    {FRAME_KEY::PAGE_VOLTIAD_MAIN, "VoltiadMain", true},
                                    {FRAME_KEY::PAGE_FREE_CIRCUIT_ASSEMBLE, "FreeCircuitAssemble", true},
                                    {FRAME_KEY::PAGE_LEARNING_MAIN, "LearningMain", false}})
      templates->Add(key, {.name = name, .loads = loads});
    ASSERT_TRUE(server.Start());
    // The request's Authorization value is compared as a hash, so the expected header is hashed
    // too. TOKEN gets USER with 200; another token, or none, gets 401.
    server.Route("GET", "/user/users", [](const ReceivedRequest& request) {
      bool bearer = engine::net::FindHeader(request.headers, "Authorization") ==
                    LoopbackServer::HashSecret(std::string("Bearer ") + TOKEN);
      return bearer ? Reply{200, USER, "application/json", {}} : Reply{401, R"({"success":false})", "application/json", {}};
    });
    auto config = std::make_shared<AppConfig>();
    config->botControl = "bot";
    AppConfig::SetCurrent(config);
    auto urls = std::make_shared<UrlList>();
    urls->devKivoApiUrl = server.baseUrl();
    NetworkManager::Instance()->Urls = urls;
    // Hides the notice for today, so it does not stand among the popups that other tests count.
    // The notice test overwrites this value.
    engine::Prefs::SetString("notShowDate", engine::text::FormatDate(engine::DateTime::Today(), "yyyy-MM-dd"));
  }

  // Opens the lobby as the app-start page does and waits for its completion action.
  Page_LobbyStart* OpenLobby(const std::string& token) {
    // Start gives away the template source and may run only once, while a test may open the lobby
    // several times.
    if (!started) Start();
    UserManager::Instance()->UserToken = token;
    Popups::Action done = [this] { ++completions; };
    Manager().OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LOBBY_START, engine::Args{done}).Forget();
    int before = completions;
    // The completion action runs after the fetch and the scene load, so counting it waits for
    // both. 14 s gives 840 frames, more than the 10 s request limit.
    EXPECT_TRUE(Until([&] { return completions > before; }, 14)) << ::testing::PrintToString(log.Texts());
    return dynamic_cast<Page_LobbyStart*>(Manager().CurrentPage());
  }
  static std::string ToastText() {
    std::vector<Frame*> toasts = Manager().ToastStack();
    auto* toast = toasts.empty() ? nullptr : dynamic_cast<Popup_Toast*>(toasts.back());
    return toast ? toast->txt_message->text : "<no toast>";
  }
  void ExpectNoTokenInTheLog() {
    for (const std::string& line : log.Texts()) EXPECT_EQ(line.find(TOKEN), std::string::npos) << line;
  }
  static std::string CurrentKey() {
    Frame* page = Manager().CurrentPage();
    auto key = Manager().KeyOf(page);
    return key ? std::string(ToString(*key)) : "none";
  }

  LoopbackServer server;
  int completions = 0;
};

TEST_F(Lobby, AGuestAsksNothingAndTheLobbyLoadsItsSceneWithTheMainMusic) {
  Start();
  // Puts one asset into the cache before the open, so that the count of 0 afterwards shows a
  // clearing and not a cache that was empty all along.
  ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>("Data/Common/LanguagePack").Forget();
  engine::Loop::RunFrames(2);
  ASSERT_EQ(ResourceManager::Instance()->CachedCount(), 1u);
  ASSERT_NE(OpenLobby("anonymous"), nullptr);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(UserManager::Instance()->CurrentUser().IsAnonymous());
  EXPECT_NE(engine::GameObject::Find("LobbyIsland"), nullptr) << "the lobby scene";
  EXPECT_EQ(ResourceManager::Instance()->CachedCount(), 0u) << "the cache is emptied on activation";
  EXPECT_EQ(AudioManager::Instance()->currentBgmType, BGM_TYPE::MAIN);
  EXPECT_TRUE(Sent("viewed_home"));
  EXPECT_EQ(ToastText(), "<no toast>");
  EXPECT_EQ(engine::cloud::Analytics::userId(), "") << "guests set no analytics user";
}

TEST_F(Lobby, ASignedInUserIsFetchedAndBecomesTheAnalyticsUser) {
  ASSERT_NE(OpenLobby(TOKEN), nullptr);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(UserManager::Instance()->CurrentUser().uid, "1001");
  EXPECT_EQ(engine::cloud::Analytics::userId(), "1001");
  EXPECT_EQ(ToastText(), "<no toast>");
  EXPECT_EQ(completions, 1);
  ExpectNoTokenInTheLog();
}

// Covers two ways to a 401: the route refuses an unknown token, then a forced status refuses the
// token it would accept. The scene must load in spite of the failure.
TEST_F(Lobby, ARejectedTokenEndsTheToastWith401AndKeepsTheLobbyUsable) {
  ASSERT_NE(OpenLobby("a-token-the-server-refuses"), nullptr);
  Until([] { return !Manager().ToastStack().empty(); });
  EXPECT_EQ(ToastText(), engine::Localization::GetTranslation("message_fail_fetch_user_data") + "(401)");
  EXPECT_NE(engine::GameObject::Find("LobbyIsland"), nullptr);

  // Without this the first toast would still satisfy the wait below, and the second open would
  // prove nothing.
  Manager().CloseToast();
  server.ForceStatus("GET", "/user/users", 401);
  server.OverrideBody("GET", "/user/users", R"({"success":false})");
  ASSERT_NE(OpenLobby(TOKEN), nullptr);
  Until([] { return !Manager().ToastStack().empty(); });
  EXPECT_TRUE(ToastText().ends_with("(401)")) << ToastText();
  ExpectNoTokenInTheLog();
}

// Neither a body that cannot be parsed nor a missing reply carries an error status of its own, yet
// both must show 500 in the toast.
TEST_F(Lobby, ABrokenReplyOrNoReplyEndsTheToastWith500) {
  server.OverrideBody("GET", "/user/users", "{not json");
  ASSERT_NE(OpenLobby(TOKEN), nullptr);
  Until([] { return !Manager().ToastStack().empty(); });
  EXPECT_TRUE(ToastText().ends_with("(500)")) << ToastText();

  Manager().CloseToast();
  server.ClearFaults();
  server.Hold("GET", "/user/users");
  // Quarter-second frames: the 10 s request limit runs out in few frames of real waiting.
  UserManager::Instance()->UserToken = TOKEN;
  const int before = completions;
  Manager()
      .OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LOBBY_START,
                                engine::Args{Popups::Action([this] { ++completions; })})
      .Forget();
  // 60 frames of 0.25 s are 15 s of frame time, past the 10 s limit; at 1/60 s a frame the same
  // limit would take 600 frames.
  ASSERT_TRUE(engine::testing::RunUntilDelivered([&] { return completions > before; }, 60, 0.25))
      << "the 10 s request limit ends the wait";
  Until([] { return !Manager().ToastStack().empty(); });
  EXPECT_TRUE(ToastText().ends_with("(500)")) << ToastText();
  server.Release("GET", "/user/users");
  ExpectNoTokenInTheLog();
}

// Each case stores a value, opens the lobby and looks just past the notice delay. Only a value
// that reads as today's date hides the notice; yesterday's date, an empty text and unreadable text
// show it.
TEST_F(Lobby, TheNoticeOpensUnlessItWasHiddenForToday) {
  const engine::DateTime today = engine::DateTime::Today();
  struct Case {
    std::string stored;
    bool shown;
  };
  const Case cases[] = {
      {engine::text::FormatDate(today, "yyyy-MM-dd"), false},
      {engine::Culture::Current().FormatDateTime(engine::DateTime::Now()), false},  // as earlier versions wrote it
      {engine::text::FormatDate(today.AddDays(-1), "yyyy-MM-dd"), true},
      {"", true},
      {"not a date", true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Closes the notice of the case before, which OpenedProbe would otherwise take for this one.
    Manager().CloseAllPopups();
    engine::Prefs::SetString("notShowDate", c.stored);
    ASSERT_NE(OpenLobby("anonymous"), nullptr);
    // 21 frames of 1/60 s, just past the 18 that make up the 0.3 s delay.
    Seconds(0.35);
    EXPECT_EQ(OpenedProbe(FRAME_KEY::POPUP_NOTICE) != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(ProbeArgs(FRAME_KEY::POPUP_NOTICE)->Size(), 0);
    }
  }
  EXPECT_TRUE(log.Contains("The stored \"notShowDate\" is not a date: \"not a date\"; the notice is shown"));
  // An absent key is a different state from the stored empty text tried above.
  engine::Prefs::DeleteKey("notShowDate");
  Manager().CloseAllPopups();
  ASSERT_NE(OpenLobby("anonymous"), nullptr);
  Seconds(0.35);
  EXPECT_NE(OpenedProbe(FRAME_KEY::POPUP_NOTICE), nullptr) << "a missing key shows it";
}

// Stored ids 1 and 2 open that course directly. 0 and 7 lead to the selection page, so an id that
// is no known course is treated like no choice.
TEST_F(Lobby, TheLearningCourseButtonOpensTheSelectionOrTheStoredCourse) {
  Page_LobbyStart* lobby = OpenLobby("anonymous");
  ASSERT_NE(lobby, nullptr);
  struct Case {
    int stored;
    FRAME_KEY opened;
  };
  for (const Case& c : {Case{0, FRAME_KEY::PAGE_SELECT_COURSE}, Case{1, FRAME_KEY::PAGE_LEARNING_COURSE},
                        Case{2, FRAME_KEY::PAGE_LEARNING_COURSE}, Case{7, FRAME_KEY::PAGE_SELECT_COURSE}}) {
    SCOPED_TRACE(c.stored);
    engine::Prefs::SetInt("SelectedCourseId", c.stored);
    lobby->btn_learningCourse->Press();
    ASSERT_TRUE(Until([&] { return OpenedProbe(c.opened) != nullptr; })) << CurrentKey();
    const engine::Args& args = *ProbeArgs(c.opened);
    if (c.opened == FRAME_KEY::PAGE_SELECT_COURSE) {
      // The selection page gets a single int 0 whichever stored id led there, 7 included.
      ASSERT_EQ(args.Size(), 1);
      EXPECT_EQ(args.Get<int>(0), 0);
    } else {
      ASSERT_EQ(args.Size(), 2);
      EXPECT_EQ(args.GetEnum<LearningCourseEnum>(0), static_cast<LearningCourseEnum>(c.stored));
      EXPECT_TRUE(args.IsNull(1));
      EXPECT_EQ(Manager().KeyOf(Manager().LoadingPopup()), FRAME_KEY::POPUP_LOADING_NILO);
    }
    Seconds(2);  // the overlay finishes
    // Goes back to the lobby, since the next case presses a button of the same page object.
    Manager().CloseFrame(false);
    ASSERT_EQ(Manager().CurrentPage(), lobby);
  }
}

// A guest must be stopped before the label check, so the only popup is the sign-in prompt, whose
// second button leads to the title page.
TEST_F(Lobby, AGuestOnTheCurriculumGetsTheSignInPromptAndNoLabelCheck) {
  // Gives the Curriculum label something to download; otherwise the absence of a download prompt
  // would prove nothing.
  assets.AddRemote("Curriculum/content", "Curriculum", 5'000);
  Page_LobbyStart* lobby = OpenLobby("anonymous");
  ASSERT_NE(lobby, nullptr);
  lobby->btn_learning->Press();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_TWO_BTN_DEFAULT"; }));
  // Leaves a late second popup half a second to appear before the list is checked.
  Seconds(0.5);
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_TWO_BTN_DEFAULT"}) << "no download prompt";
  auto* prompt = dynamic_cast<Popup_TwoBtnDefault*>(Manager().PopupStack().back());
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->txt_title->text, engine::Localization::GetTranslation("message_signInNeed"));
  prompt->btn_secondBtn->Press();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->Size(), 0);
}

// Cancel and OK are tried on separate questions, so the second half also shows that the question
// can be asked again after a cancel.
TEST_F(Lobby, TheBackKeyAsksWhetherToQuit) {
  ASSERT_NE(OpenLobby("anonymous"), nullptr);
  Manager().CurrentPage()->OnClickAndroidBackButton();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_TWO_BUTTON"; }));
  auto* alert = dynamic_cast<Popup_AlertTwoButton*>(Manager().PopupStack().back());
  EXPECT_EQ(alert->txt_title->text, engine::Localization::GetTranslation("title_popup_AppExit"));
  alert->btn_cancel->Press();
  // No frame runs after the press, so the popup must leave the stack within the click itself.
  EXPECT_TRUE(PopupKeys().empty()) << "cancel only closes";
  EXPECT_EQ(engine::Application::quitCount(), 0);
  Manager().CurrentPage()->OnClickAndroidBackButton();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_TWO_BUTTON"; }));
  dynamic_cast<Popup_AlertTwoButton*>(Manager().PopupStack().back())->btn_OK->Press();
  EXPECT_EQ(engine::Application::quitCount(), 1);
}

// Pressed again while the question is opening or shown, the back key asks nothing new.
TEST_F(Lobby, RepeatedBackKeysShowOneExitQuestion) {
  ASSERT_NE(OpenLobby("anonymous"), nullptr);
  // No frame runs between these two presses, so the second comes while the question is still
  // opening.
  Manager().CurrentPage()->OnClickAndroidBackButton();
  Manager().CurrentPage()->OnClickAndroidBackButton();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_TWO_BUTTON"; }));
  // This press comes while the question is on screen, the other state in which it must be ignored.
  Manager().CurrentPage()->OnClickAndroidBackButton();
  Seconds(0.5);
  EXPECT_EQ(PopupKeys(), std::vector<std::string>{"POPUP_ALERT_TWO_BUTTON"});
  // Closing the question must end the block, or the back key would do nothing for as long as the
  // page stays open.
  dynamic_cast<Popup_AlertTwoButton*>(Manager().PopupStack().back())->btn_cancel->Press();
  EXPECT_TRUE(PopupKeys().empty());
  Manager().CurrentPage()->OnClickAndroidBackButton();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_TWO_BUTTON"; })) << "asked again once closed";
}

// Takes both ways through CheckResourceDownload: the first button's feature has no remote entry
// here and opens with no prompt, while KivoKit still has a file to fetch.
TEST_F(Lobby, AFeatureWhoseLabelIsOnTheDeviceOpensAtOnceElseItsDownloadIsOffered) {
  assets.AddRemote("KivoKit/content", "KivoKit", 5'000);
  Page_LobbyStart* lobby = OpenLobby("anonymous");
  ASSERT_NE(lobby, nullptr);
  lobby->btn_voltiad->Press();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_VOLTIAD_MAIN) != nullptr; }));
  EXPECT_TRUE(PopupKeys().empty());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_VOLTIAD_MAIN)->Size(), 0);
  Seconds(2);
  Manager().CloseFrame(false);

  lobby->btn_making->Press();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ADDITIONAL_RESOURECS_DOWNLOAD"; }));
  auto* prompt = dynamic_cast<Popup_AdditionalResourcesDownload*>(Manager().PopupStack().back());
  auto* controller = prompt->GetComponent<Controller_AdditionalResourcesDownload>();
  EXPECT_EQ(controller->addressableLabel, "KivoKit");
  // The 5,000 bytes added above must show as 0.01MB, not as zero.
  EXPECT_EQ(prompt->text_downloadSize->text, "0.01MB");
  ASSERT_TRUE(controller->onDownloadCompleted);
  // Runs the stored continuation by hand, with no download: what is tested is that it opens the
  // page the button stood for.
  controller->onDownloadCompleted();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_KIVO_KIT) != nullptr; }));
  EXPECT_EQ(Manager().KeyOf(Manager().LoadingPopup()), FRAME_KEY::POPUP_LOADING_TEK);
}

// Opens the lobby through plain OpenPageAsync, with neither a prepared overlay nor a completion
// action. The work must still run to its end, which the analytics user makes visible.
TEST_F(Lobby, OpenedAfterCloseAllFramesItStillCompletes) {
  ASSERT_NE(OpenLobby("anonymous"), nullptr);
  Seconds(2);
  Manager().CloseAllFrames();
  // The guest open above sets no analytics user, so the "1001" awaited below has to come from this
  // second open.
  UserManager::Instance()->UserToken = TOKEN;
  Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
  ASSERT_TRUE(Until([] { return engine::cloud::Analytics::userId() == "1001"; }, 14))
      << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(log.Contains("OpenLoading: no loading overlay is prepared; a Nilo overlay is obtained for the task"));
  EXPECT_EQ(CurrentKey(), "PAGE_LOBBY_START");
  ExpectNoTokenInTheLog();
}

}  // namespace
}  // namespace KIVO::testing
