// The project circuit and coding pages from their shipped templates over a probe project page, with
// the headless web view, a loopback server for the uploads and probes for the serial monitor; and the
// project detail view's entry animation on a hand-built view.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/common/Constants.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "makerspace/exploring/catalogue/ExploringContentCard.h"
#include "makerspace/exploring/catalogue/ExploringContentsContainer.h"
#include "makerspace/exploring/catalogue/ExploringMain.h"
#include "makerspace/exploring/project/ExploringContent.h"
#include "makerspace/exploring/kit/KivoKit.h"
#include "makerspace/steps/cards/MakingAssemblyCard.h"
#include "makerspace/steps/cards/MakingAssemblyTray.h"
#include "makerspace/steps/cards/PartModeling.h"
#include "makerspace/steps/targets/TargetPartModeling.h"
#include "makerspace/steps/viewing/ExaminingTarget.h"
#include "makerspace/steps/viewing/Showcase.h"
#include "makerspace/steps/viewing/TouchButtons.h"
#include "makerspace/making/popups/AlertMakerSpace.h"
#include "makerspace/making/popups/AssemblingComplete.h"
#include "makerspace/making/popups/AssemblyParts.h"
#include "makerspace/making/play/MakingContentResult.h"
#include "makerspace/play/base/PlayTarget.h"
#include "makerspace/play/candy/CandyDispenser.h"
#include "makerspace/play/tutorials/Tutorials.h"
#include "makerspace/steps/base/AssembleStep.h"
#include "makerspace/steps/base/MakingContentStep.h"
#include "makerspace/making/progress/MakingLoading.h"
#include "makerspace/making/progress/MakingProgressBar.h"
#include "makerspace/making/assemble/MakingContentAssemble.h"
#include "makerspace/play/props/Props.h"
#include "makerspace/play/smartfarm/SmartFarm.h"
#include "makerspace/making/dialogue/Dialogue.h"
#include "makerspace/play/dice/ElectronicDice.h"
#include "makerspace/play/rsp/RockScissorsPaper.h"
#include "makerspace/play/trashcan/SmartTrashCan.h"
#include "makerspace/exploring/kitcourse/KivoKitContent.h"
#include "makerspace/exploring/parts/PartsView.h"
#include "makerspace/exploring/robot/RovikViews.h"
#include "makerspace/making/pages/MakingContentPages.h"
#include "makerspace/exploring/kitmission/KitCodingMission.h"
#include "makerspace/testing/MakerSpaceWorld.h"
#include "platform/core/device/Screen.h"
#include "platform/core/objects/GameObject.h"
#include "platform/device/i18n/Localization.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/testing/UiTestSupport.h"
#include "platform/web/WebViewDriver.h"

namespace KIVO::testing {
namespace {

namespace fs = std::filesystem;
using engine::web::WebViewDriver;
// The .invalid top-level domain is reserved and never resolves, so this address can't lead to a
// real host; the tests compare it only as text in the loads that the web view driver records.
constexpr const char* EDITOR = "https://blocks.kivo.invalid";

// Opens a probe project page before each test, so the page under test has something beneath it to
// return to. The loopback server answers both file downloads and compile requests, which lets a
// test count the requests that an editor message causes.
class MakingPages : public MakerSpaceWorld {
 protected:
  void SetUp() override {
    MakerSpaceWorld::SetUp();
    templates->Add(FRAME_KEY::PAGE_EXPLORING_CONTENT, {.name = "Project"});
    templates->Add(FRAME_KEY::PAGE_SERIAL_MONITOR, {.name = "SerialMonitor"});
    dir = fs::temp_directory_path() / ("kivo-making-pages-" + std::to_string(::getpid()));
    fs::create_directories(dir / "files");
    std::ofstream(dir / "files" / "candy.hex") << ":00000001FF\n";
    server.ServeDirectory("/arduino", dir / "files");
    server.Route("DELETE", "/compile/ARDUINO",
                 [](const engine::testing::ReceivedRequest&) { return engine::testing::Reply{200, "{}", "application/json", {}}; });
    // The addresses below are built from baseUrl(), so the server has to be running before they
    // are set. A failed assert leaves SetUp at this point.
    ASSERT_TRUE(server.Start());
    Path::SetDeployedUrls("", server.baseUrl() + "/");
    auto urls = std::make_shared<UrlList>();
    urls->productBlockEditorUrl = EDITOR;
    urls->devBlockEditorUrl = "https://dev-blocks.kivo.invalid";
    urls->devCompileUrl = server.baseUrl() + "/compile";
    urls->productCompileUrl = server.baseUrl() + "/compile";
    NetworkManager::Instance()->Urls = urls;
    Data::User::User learner;
    learner.uid = "learner1";
    UserManager::Instance()->SetCurrentUser(learner);
    Start();
    // The task is left to run by itself and Until waits for its effect; the probe must be open
    // before a test stacks another page on it.
    Manager().OpenPageAsync(FRAME_KEY::PAGE_EXPLORING_CONTENT, {}).Forget();
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT) != nullptr; }));
  }
  void TearDown() override {
    server.Stop();
    Path::SetDeployedUrls("", "");
    MakerSpaceWorld::TearDown();
    std::error_code error;
    fs::remove_all(dir, error);
  }
  // Looks for the component on the page on top. The result is null when no page is open or the top
  // page lacks a T, so it serves as a condition for Until while a page is still opening.
  template <class T>
  static T* Current() {
    Frame* page = Manager().CurrentPage();
    return page ? page->gameObject()->GetComponent<T>() : nullptr;
  }
  // The result of the wait is dropped, so a page that never came is returned as null and the
  // caller has to assert it. The half second after the wait gives the page time to start its load
  // before a test counts loads.
  static Page_MakingContentCoding* OpenCoding(engine::Args args) {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CODING, std::move(args)).Forget();
    Until([] { return Current<Page_MakingContentCoding>() != nullptr; });
    Seconds(0.5);
    return Current<Page_MakingContentCoding>();
  }
  static std::vector<std::string> Loads() {
    std::vector<std::string> urls;
    for (const engine::web::WebLoad& load : WebViewDriver::loads()) urls.push_back(load.url);
    return urls;
  }
  static void Send(const std::string& path, const std::map<std::string, std::string>& args = {}) {
    WebViewDriver::SendMessage(path, args);
    Seconds(0.1);
  }
  // Each comparison adds 0 or 1, so only GET requests for the one file are counted; a message that
  // starts nothing leaves the number as it was.
  size_t Downloads() const {
    size_t n = 0;
    for (const auto& r : server.requests()) n += r.method == "GET" && r.path == "/arduino/candy.hex";
    return n;
  }
  bool ProjectReturned() const { return Manager().CurrentPage() == OpenedProbe(FRAME_KEY::PAGE_EXPLORING_CONTENT); }

  engine::testing::LoopbackServer server;
  fs::path dir;
};

TEST_F(MakingPages, TheCircuitTitleJoinsTheNameAndTheWordAndOnlyAProjectNumberIsLogged) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "dice_circuit";
  sprite->rect = {0, 0, 1200, 700};
  const std::string word = UtilMethod::GetLocalizedText("button_LearnProjcet_circuit");
  // A lookup that gave the key back would let the title checks below pass without a translation,
  // so that is ruled out first.
  ASSERT_NE(word, "button_LearnProjcet_circuit") << "the word is in the language pack";

  // With an empty name the title is still joined with its space, so the expected text starts with
  // one. The list has no third value, and that is why no viewed event may be sent.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT, {sprite, std::string()}).Forget();
  ASSERT_TRUE(Until([] { return Current<Page_MakingContentCircuit>() != nullptr; }));
  Page_MakingContentCircuit* page = Current<Page_MakingContentCircuit>();
  EXPECT_EQ(page->title_circuit->text, " " + word);
  EXPECT_EQ(page->image_circuit->sprite, sprite);
  EXPECT_EQ(page->image_circuit->rectTransform()->sizeDelta, (engine::Vector2{1200, 700})) << "native size";
  EXPECT_FALSE(Sent(Controller_MakingContentCircuit::VIEWED_EVENT));
  page->button_close->Press();
  ASSERT_TRUE(Until([this] { return ProjectReturned(); }));

  // The name is now a language key, which the page translates before joining, and the third value
  // 3 must turn up as the event's projectId.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_MAKING_CONTENT_CIRCUIT, {sprite, std::string("exploring_electronicDice"), 3}).Forget();
  ASSERT_TRUE(Until([] { return Current<Page_MakingContentCircuit>() != nullptr; }));
  EXPECT_EQ(Current<Page_MakingContentCircuit>()->title_circuit->text,
            UtilMethod::GetLocalizedText("exploring_electronicDice") + " " + word);
  EXPECT_EQ(IntParameter(LastEvent(Controller_MakingContentCircuit::VIEWED_EVENT), "projectId"), 3);
}

TEST_F(MakingPages, TheEditorLoadsTheProductBaseWithEncodedValuesAndTheEvent) {
  struct Case {
    const char* what;
    bool guest;
    std::string key;
    std::string url;
  };
  const std::string lang = engine::Localization::currentLanguageCode();
  ASSERT_EQ(lang, "en-US");
  // In the second key the ampersand must become %26 and the space %20: a raw & would end the
  // projectId value at "a" and start another parameter.
  for (const Case& c : {Case{"a guest", true, "candyDispenser", std::string(EDITOR) + "/?projectId=candyDispenser&userId=anonymous&lang=en-US"},
                        Case{"a key with & and a space", false, "a&b c", std::string(EDITOR) + "/?projectId=a%26b%20c&userId=learner1&lang=en-US"}}) {
    SCOPED_TRACE(c.what);
    Data::User::User learner;
    learner.uid = "learner1";
    UserManager::Instance()->SetCurrentUser(learner);
    if (c.guest) UserManager::Instance()->SetUserAnonymous();
    const size_t loads = Loads().size();
    Page_MakingContentCoding* page = OpenCoding({c.key, 4});
    ASSERT_TRUE(page) << ::testing::PrintToString(log.Texts());
    ASSERT_EQ(Loads().size(), loads + 1);
    EXPECT_EQ(Loads().back(), c.url);
    EXPECT_TRUE(WebViewDriver::visible());
    EXPECT_EQ(IntParameter(LastEvent(Controller_MakingContentCoding::VIEWED_EVENT), "projectId"), 4);
    page->button_back->Press();
    ASSERT_TRUE(Until([this] { return ProjectReturned(); }));
    // Time for the closed page to be destroyed; the view has to be gone before the next case opens
    // its own.
    Seconds(0.5);
    EXPECT_TRUE(WebViewManager::Instance()->IsWebViewNull()) << "destroying the page destroys the view";
  }
}

TEST_F(MakingPages, UploadMessagesNeedTheirArgumentsAndOtherPathsAreLogged) {
  ASSERT_TRUE(OpenCoding({std::string("candyDispenser"), 0}));
  // A complete message comes first, to show that an upload does reach the server; otherwise the
  // unchanged count further down would prove nothing.
  Send("arduino", {{"mainFile", "candy.hex"}, {"arduinoBoardType", "arduinoUno"}});
  ASSERT_TRUE(Until([this] { return Downloads() == 1; })) << ::testing::PrintToString(log.Texts());
  Seconds(1);
  // The first message lacks the board type and the second the main file. Both must be refused, so
  // after another second the count is still the 1 from the complete message.
  Send("arduino", {{"mainFile", "candy.hex"}});
  Send("esp32", {{"partitionFile", "p.bin"}});
  Seconds(1);
  EXPECT_EQ(Downloads(), 1u) << "an upload without its arguments starts nothing";
  EXPECT_GE(LogLines("has no \"arduinoBoardType\"; nothing is uploaded"), 1);
  EXPECT_GE(LogLines("has no \"mainFile\""), 1);

  // Emptied so that the text can only come from the message sent next, whose path the page doesn't
  // handle. The expected text has no space between the wording and the class name.
  log.Clear();
  Send("frame");
  EXPECT_TRUE(log.Contains("no message pathPage_MakingContentCoding")) << ::testing::PrintToString(log.Texts());
}

TEST_F(MakingPages, SerialHidesTheViewTurnsPortraitAndARefreshShowsItAgainWithoutALoad) {
  ASSERT_TRUE(OpenCoding({std::string("candyDispenser"), 0}));
  const size_t loads = Loads().size();
  // Starting from landscape makes the portrait check below prove a turn.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LANDSCAPE_LEFT);
  Send("serial");
  EXPECT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  ASSERT_TRUE(Until([] { return ProbeArgs(FRAME_KEY::PAGE_SERIAL_MONITOR) != nullptr; }));
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::PORTRAIT);
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_SERIAL_MONITOR)->Size(), 0);

  // Closing the monitor with true refreshes the coding page beneath it, and that refresh is what
  // has to show the hidden view again.
  Manager().CloseFrame(true);
  ASSERT_TRUE(Until([] { return Current<Page_MakingContentCoding>() != nullptr; }));
  Seconds(0.5);
  EXPECT_TRUE(WebViewDriver::visible());
  EXPECT_EQ(Loads().size(), loads) << "the same editor page, not reloaded";

  Send("close");
  ASSERT_TRUE(Until([this] { return ProjectReturned(); }));
  EXPECT_GE(Journal().size(), 1u);
  EXPECT_EQ(Journal().back(), "Project.OnRefresh") << "close refreshes the page beneath";
}

TEST_F(MakingPages, TheViewsOwnCloseDestroysItAndIsRefused) {
  ASSERT_TRUE(OpenCoding({std::string("candyDispenser"), 0}));
  ASSERT_FALSE(WebViewManager::Instance()->IsWebViewNull());
  // False means the close is refused, yet the manager has dropped its view by the time the call
  // returns, so no wait is needed before the next check.
  EXPECT_FALSE(WebViewDriver::RequestClose());
  EXPECT_TRUE(WebViewManager::Instance()->IsWebViewNull());
  EXPECT_TRUE(Current<Page_MakingContentCoding>() != nullptr) << "the page stays";
}

class MakingDetail : public engine::testing::UiTest {};

TEST_F(MakingDetail, TheEntryMovesTheTitleAndThenTheButtonsAndDisablesThreeButtons) {
  engine::RectTransform* root = engine::testing::MakeBox("Page_MakingContentDetail", this->root(), {1920, 1080});
  // The root stays inactive while the view's references are filled in by hand, so the components
  // don't start up with empty ones.
  root->gameObject()->SetActive(false);
  auto* view = root->gameObject()->AddComponent<Page_MakingContentDetail>();
  engine::RectTransform* title = engine::testing::MakeBox("contentTitle", root, {600, 100}, {-800, 400});
  engine::RectTransform* buttons = engine::testing::MakeBox("contentButtons", root, {200, 800}, {1500, 0});
  view->contentTitle = title;
  view->contentButtons = buttons;
  // Each tuple holds the addresses of one button's three fields in the view, so the loop writes
  // straight into the view. Every button gets its own on and off child, whose active state shows
  // whether it is enabled.
  for (auto [button, on, off] : {std::tuple{&view->button_videos, &view->videosButtonEnabled, &view->videosButtonDisabled},
                                 std::tuple{&view->button_circuit, &view->circuitButtonEnabled, &view->circuitButtonDisabled},
                                 std::tuple{&view->button_appearance, &view->appearanceButtonEnabled, &view->appearanceButtonDisabled},
                                 std::tuple{&view->button_purchase, &view->purchaseButtonEnabled, &view->purchaseButtonDisabled}}) {
    engine::RectTransform* box = engine::testing::MakeBox("button", buttons, {100, 100});
    box->gameObject()->AddComponent<engine::Image>();
    *button = engine::Ref<DesignSystem::CustomButton>(box->gameObject()->AddComponent<DesignSystem::CustomButton>());
    *on = engine::Ref<engine::GameObject>(engine::testing::MakeBox("on", box, {10, 10})->gameObject());
    *off = engine::Ref<engine::GameObject>(engine::testing::MakeBox("off", box, {10, 10})->gameObject());
  }
  root->gameObject()->SetActive(true);
  // The start positions are read before Initialize, which sets the animation going. The buttons
  // are expected to stop 108 units short of the screen's width, so a width of 1920 would give
  // 1812.
  const float titleStart = title->position().x, buttonsStart = buttons->position().x;
  const float buttonsEnd = static_cast<float>(engine::Screen::width() - 108);
  view->Initialize();
  EXPECT_FALSE(view->button_videos->interactable());
  EXPECT_FALSE(view->videosButtonEnabled->activeSelf());
  EXPECT_TRUE(view->videosButtonDisabled->activeSelf());
  EXPECT_FALSE(view->button_circuit->interactable());
  EXPECT_TRUE(view->button_appearance->interactable()) << "appearance stays as authored";

  // A frame is a sixtieth of a second: 12 frames make 0.2 s, 31 about 0.52 s and 44 about 0.73 s.
  // The checks thus fall at the start of the buttons' move, just after the title's end and just
  // after the buttons' end.
  for (int i = 0; i < 12; ++i) Frame();  // 0.2 s
  EXPECT_NE(title->position().x, titleStart);
  EXPECT_NEAR(buttons->position().x, buttonsStart, 1e-3f) << "the buttons start 0.2 s in";
  for (int i = 0; i < 19; ++i) Frame();  // past 0.5 s
  EXPECT_NEAR(title->position().x, 0, 1e-3f);
  EXPECT_NE(buttons->position().x, buttonsStart);
  for (int i = 0; i < 13; ++i) Frame();  // past 0.7 s
  EXPECT_NEAR(buttons->position().x, buttonsEnd, 1e-3f);

  view->ChangePurchaseButton(true);
  EXPECT_TRUE(view->button_purchase->gameObject()->activeSelf());
  EXPECT_FALSE(view->button_appearance->gameObject()->activeSelf());
  // Undoes what Initialize did to the circuit button, so the enabled and disabled objects have to
  // swap along with the interactable flag.
  view->ActivateCircuitButton(true);
  EXPECT_TRUE(view->button_circuit->interactable());
  EXPECT_TRUE(view->circuitButtonEnabled->activeSelf());
  EXPECT_FALSE(view->circuitButtonDisabled->activeSelf());
}

}  // namespace
}  // namespace KIVO::testing
