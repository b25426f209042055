// The project page from its shipped template above a probe of the lobby, against the headless web
// view (the site URL by language, the cookie on opening and on refresh, the messages, the serial
// guard, the view's end), and the project card from its test template.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/framework/FrameTemplates.h"
#include "app/network/NetworkManager.h"
#include "app/network/UrlList.h"
#include "app/popups/loading/LoadingPopups.h"
#include "app/resources/ResourceManager.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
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
#include "device/serial/SerialMonitor.h"
#include "device/serial/SerialMonitorPlugin.h"
#include "device/upload/ArduinoSketchUploader.h"
#include "device/upload/CodeUploader.h"
#include "device/upload/popups/CompileMonitor.h"
#include "device/upload/popups/ScanPopups.h"
#include "device/upload/popups/SelectSketchUploaderBoard.h"
#include "device/bluetooth/Bluetooth.h"
#include "device/bluetooth/le/BluetoothVersion4.h"
#include "device/bluetooth/remote/RemoteController.h"
#include "platform/core/device/Application.h"
#include "platform/device/i18n/Localization.h"
#include "platform/templates/Instantiate.h"
#include "platform/templates/Template.h"
#include "platform/web/WebCookies.h"
#include "platform/web/WebViewDriver.h"

namespace LearningCourse {
namespace {

using engine::web::WebCookies;
using engine::web::WebViewDriver;
using KIVO::FRAME_KEY;
using KIVO::testing::OpenedProbe;
using KIVO::testing::ProbeArgs;

// The .invalid top-level domain is reserved and does not resolve, so a stray request could not
// reach a real host.
constexpr const char* SITE = "https://projects.kivo.invalid";

// Fixture for the page tests. SetUp leaves a signed-in learner on the lobby, so the project page
// has a page beneath it to return to when it closes. The static helpers drive the UI manager and
// read back what the headless web view and the probes recorded.
class ProjectPage : public KIVO::testing::ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // Only the screens around the project page become named probes; the page under test is not
    // among them, so it comes from its own template.
    for (auto [key, name] : {std::pair{FRAME_KEY::PAGE_LOBBY_START, "Lobby"}, {FRAME_KEY::PAGE_APP_TITLE, "Title"},
                             {FRAME_KEY::POPUP_TOAST, "Toast"}})
      templates->Add(key, {.name = name});
    // The fixture and the network manager share this object, so a test can change devProjectUrl
    // later and the next page it opens uses the new site.
    urls = std::make_shared<KIVO::UrlList>();
    urls->devProjectUrl = SITE;
    KIVO::NetworkManager::Instance()->Urls = urls;
    SignIn("learner-token");
    Start();
    Manager().OpenPageAsync(FRAME_KEY::PAGE_LOBBY_START, {}).Forget();
    // The opening above is asynchronous and its task is forgotten, so the test waits here until
    // the lobby probe reports itself opened.
    ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_LOBBY_START) != nullptr; }));
  }
  // Replaces the user and the token together. A guest still gets a token and the same uid; only
  // the ANONYMOUS provider tells the two apart, so a test for guests cannot pass merely because
  // the token was empty.
  static void SignIn(const std::string& token, bool guest = false) {
    Data::User::User user;
    user.uid = "u1";
    if (guest) user.authProvider = KIVO::Enum::AUTH_PROVIDER::ANONYMOUS;
    KIVO::UserManager::Instance()->SetCurrentUser(user);
    KIVO::UserManager::Instance()->UserToken = token;
  }
  // The result of Until is ignored, so a page that does not come up shows as a null return, which
  // callers have to assert on. The extra tenth of a second lets the work that follows the opening
  // run before anything is checked.
  static Controller_Project* Open() {
    Manager().OpenPageAsync(FRAME_KEY::PAGE_PROJECT, {}).Forget();
    Until([] { return Current() != nullptr; });
    Seconds(0.1);
    return Current();
  }
  // Null when there is no current page, and also when the current page is of another kind, so the
  // result doubles as a test that the project page is on top.
  static Controller_Project* Current() {
    KIVO::Frame* page = Manager().CurrentPage();
    return page ? page->GetComponent<Controller_Project>() : nullptr;
  }
  // An empty string stands for a page without a key, so a failed comparison prints a readable
  // difference instead of dereferencing nothing.
  static std::string CurrentKey() {
    auto key = Manager().KeyOf(Manager().CurrentPage());
    return key ? std::string(KIVO::ToString(*key)) : std::string();
  }
  // Delivers a message as the site would, then lets 0.05 seconds pass so that its handler's
  // effects can be checked on the next line.
  static void Send(const std::string& path, std::map<std::string, std::string> args = {}) {
    WebViewDriver::SendMessage(path, args);
    Seconds(0.05);
  }
  // Keeps the order of loading: back() is the newest URL, and size() tells whether a refresh
  // loaded the site again.
  static std::vector<std::string> Loads() {
    std::vector<std::string> loads;
    for (const engine::web::WebLoad& load : WebViewDriver::loads()) loads.push_back(load.url);
    return loads;
  }
  // Counts journal entries equal to the whole string; a partial match does not count.
  static size_t Count(const std::string& entry) {
    return static_cast<size_t>(std::count(KIVO::testing::Journal().begin(), KIVO::testing::Journal().end(), entry));
  }
  // Needs both halves: the manager must still hold a view, and the driver must report it visible.
  // A hidden view and a destroyed one therefore both give false.
  static bool ViewShown() { return !KIVO::WebViewManager::Instance()->IsWebViewNull() && WebViewDriver::visible(); }
  // The toast is a probe that keeps the arguments it was last opened with, and its text is read as
  // the first of them. The result is empty when no toast is up or no string is found there.
  static std::string TopToast() {
    std::vector<KIVO::Frame*> toasts = Manager().ToastStack();
    if (toasts.empty()) return "";
    return toasts.back()->GetComponent<KIVO::testing::ProbeScreenController>()->lastArgs.Get<std::string>(0).value_or("");
  }
  // Holds only the name and value. A stored cookie text goes on with "; Expires=", so it is
  // compared with starts_with, while the cookie sent along with a load has to equal this string
  // exactly.
  static std::string CookieOf(const std::string& token) {
    return "sorvane-dev-user-token=" + token;
  }

  std::shared_ptr<KIVO::UrlList> urls;
};

TEST_F(ProjectPage, TheSiteOpensInKoreanOrElseInEnglishUnderTheLearnersCookie) {
  struct Case {
    const char* language;
    std::string site, url;
  };
  // Korean leads to /ko, and Japanese falls back to /en just as English does. The last case also
  // ends the site in a slash, so joining must still give one slash before "en" and not two.
  for (const Case& c : {Case{"Korean", SITE, std::string(SITE) + "/ko"}, Case{"English", SITE, std::string(SITE) + "/en"},
                        Case{"Japanese", std::string(SITE) + "/", std::string(SITE) + "/en"}}) {
    SCOPED_TRACE(c.language);
    // The language and the site have to be set before Open, since the page builds its URL while
    // opening.
    ASSERT_TRUE(engine::Localization::SetCurrentLanguage(c.language));
    urls->devProjectUrl = c.site;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Loads().back(), c.url);
    EXPECT_TRUE(ViewShown());
    const std::vector<std::string> cookies = WebCookies::GetSetTexts(c.site);
    // Still a single cookie on the second and third pass, so opening again must replace the
    // learner's cookie and not add another.
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_TRUE(cookies[0].starts_with(CookieOf("learner-token") + "; Expires=")) << cookies[0];
    EXPECT_EQ(WebViewDriver::loads().back().cookies, CookieOf("learner-token"));
    Send("close");
    EXPECT_EQ(CurrentKey(), "PAGE_LOBBY_START");
    // The lobby is current already, but the view goes only with the closed page's destruction,
    // which needs a little more time.
    Seconds(0.1);
    EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull()) << "the page's end destroys the view";
  }
  EXPECT_EQ(Count("Lobby.OnRefresh"), 0u) << "\"close\" refreshes nothing";
  // Covers the log of all three passes: the token may travel in the cookie but must not be written
  // out.
  EXPECT_FALSE(log.Contains("learner-token"));
}

TEST_F(ProjectPage, AGuestGetsNoCookieAndARefreshRenewsTheCookieWithoutASecondLoad) {
  // A cookie of an earlier learner is planted first. An empty list after opening then proves that
  // a guest's page removes the old cookie, not merely that it sets none.
  ASSERT_TRUE(WebCookies::SetCookie(SITE, CookieOf("old")));
  SignIn("anonymous", true);
  Controller_Project* page = Open();
  ASSERT_TRUE(page);
  EXPECT_TRUE(WebCookies::GetSetTexts(SITE).empty());
  EXPECT_EQ(WebViewDriver::loads().back().cookies, "");
  // "signin" as a guest: the title page, hidden view; its back refreshes the page.
  Send("signin", {{"isAnonymous", "true"}});
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  EXPECT_FALSE(WebViewDriver::visible());
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->GetEnum<KIVO::Enum::ANONYMOUS_CLOSE_TYPE>(0),
            KIVO::Enum::ANONYMOUS_CLOSE_TYPE::REFRESH);
  // The sign-in happens while the title page is on top, so the refresh that follows its closing
  // finds a learner and has to store a cookie for the new token.
  SignIn("token-2");
  Manager().CloseFrame(true);
  Seconds(0.1);
  EXPECT_EQ(CurrentKey(), "PAGE_PROJECT");
  EXPECT_EQ(Loads().size(), 1u) << "a refresh never reloads the site";
  EXPECT_TRUE(ViewShown());
  ASSERT_EQ(WebCookies::GetSetTexts(SITE).size(), 1u);
  EXPECT_TRUE(WebCookies::GetSetTexts(SITE)[0].starts_with(CookieOf("token-2") + "; Expires="));
  // The refreshed page still hears the site.
  Send("go", {{"link", "https://kivo.invalid/p/1"}});
  EXPECT_EQ(engine::Application::openedUrls().back(), "https://kivo.invalid/p/1");
}

// callCount is the guard followed here: it goes to 1 with the first "serial", a second one changes
// neither it nor the popup stack, and it is back at 0 after a failed load and again once the
// serial monitor has opened. If either way out left it at 1, later "serial" messages would be
// ignored.
TEST_F(ProjectPage, OneSerialAtATimeUntilTheSerialMonitorOpensOrItsLoadFails) {
  Controller_Project* page = Open();
  ASSERT_TRUE(page);
  Send("serial");
  ASSERT_EQ(TopPopupKey(), "POPUP_LOADING_NILO");
  EXPECT_EQ(page->callCount, 1);
  Send("serial");
  EXPECT_EQ(page->callCount, 1);
  EXPECT_EQ(Manager().PopupStack().size(), 1u);
  // Abandoned: the failure toast, the way open again, the site shown again without a reload.
  Manager().PopupStack().back()->GetComponent<KIVO::Controller_LoadingNilo>()->OnClickBack();
  ASSERT_TRUE(Until([] { return Manager().PopupStack().empty(); }));
  Seconds(0.3);
  EXPECT_EQ(TopToast(), KIVO::UtilMethod::GetLocalizedText("message_load_failed"));
  EXPECT_EQ(page->callCount, 0);
  EXPECT_TRUE(ViewShown());
  // The count of loads shows that the site was hidden and shown again, not opened anew.
  EXPECT_EQ(Loads().size(), 1u);
  Send("serial");
  ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_SERIAL_MONITOR"; }));
  EXPECT_EQ(page->callCount, 0) << "OnClose ran when the serial monitor opened";
  Manager().CurrentPage()->GetComponent<KIVO::Controller_SerialMonitor>()->OnClickBack();
  ASSERT_TRUE(Until([] { return CurrentKey() == "PAGE_PROJECT" && Manager().PopupStack().empty(); }));
  Seconds(1.5);
  EXPECT_TRUE(ViewShown()) << "the serial monitor shows the site again";
  Send("serial");
  EXPECT_EQ(TopPopupKey(), "POPUP_LOADING_NILO") << "handled again after the serial monitor";
}

TEST_F(ProjectPage, OtherPathsAreLoggedAndTheViewsOwnCloseDestroysIt) {
  ASSERT_TRUE(Open());
  Send("signin", {{"isAnonymous", "true"}});  // a learner: nothing
  // This page does not handle "ceditor", so the message must only be logged. Its "close" action
  // must not be mistaken for the path "close", which would end the page.
  Send("ceditor", {{"action", "close"}});
  Seconds(0.3);
  EXPECT_EQ(CurrentKey(), "PAGE_PROJECT");
  // The expected entry has no space between the message and the page's name, so the string here
  // has none either.
  EXPECT_TRUE(log.Contains("no message pathPage_Project"));
  // The answer is false although the view is gone afterwards: the handler destroys it itself, and
  // the project page stays current without a view.
  EXPECT_FALSE(WebViewDriver::RequestClose());
  EXPECT_TRUE(KIVO::WebViewManager::Instance()->IsWebViewNull());
  EXPECT_EQ(CurrentKey(), "PAGE_PROJECT");
}

// ---- the project card ----

class ProjectCardTest : public KIVO::testing::ScreenWorld {
 protected:
  // Loading the template is asynchronous, so its task is polled to completion before the result is
  // read. Each assertion guards the dereference after it; a null card here means the template
  // carries no ProjectCard.
  void SetUp() override {
    ScreenWorld::SetUp();
    Start();
    auto load = KIVO::ResourceManager::Instance()->LoadAssetAsync<engine::Template>("course/editor/ProjectCard", false);
    ASSERT_TRUE(Until([&] { return load.IsCompleted(); }));
    ASSERT_TRUE(load.Result());
    card = engine::Instantiate(*load.Result())->GetComponent<ProjectCard>();
    ASSERT_TRUE(card);
  }
  // Reads back the horizontal size that the card's overflow alignment sets. It expects a
  // RectTransform, as the cast is not checked.
  static float Width(const engine::Ref<engine::Text>& text) {
    return dynamic_cast<engine::RectTransform*>(text->transform())->sizeDelta.x;
  }
  ProjectCard* card = nullptr;
};

TEST_F(ProjectCardTest, TitlesAsWideAsTheirLimitNarrowAndShowTheirMarker) {
  // At this size the number of letters equals the preferred width, so the strings below can be
  // placed exactly at a limit or one pixel under it.
  card->text_title->fontSize = 2;  // one pixel a Latin letter
  card->text_subTitle->fontSize = 2;
  struct Case {
    size_t letters;
    float width;
    bool marker;
  };
  // 315 sits on the limit and already narrows. 314 must then restore the full width and hide the
  // marker that the case before had shown. 400 shows that the narrowed width does not depend on
  // how far the text overflows, and an empty title counts as fitting.
  for (const Case& c : {Case{315, 280, true}, Case{314, 315, false}, Case{400, 280, true}, Case{0, 315, false}}) {
    SCOPED_TRACE(c.letters);
    card->SetProjectTitle(std::string(c.letters, 'a'));
    EXPECT_EQ(card->text_title->text, std::string(c.letters, 'a'));
    EXPECT_EQ(Width(card->text_title), c.width);
    EXPECT_EQ(card->overFlowedTitle->activeSelf(), c.marker);
  }
  // The subtitle has its own pair of numbers: 300 narrows to 270, and 299 keeps 300.
  for (const Case& c : {Case{300, 270, true}, Case{299, 300, false}}) {
    SCOPED_TRACE(c.letters);
    card->SetSubTitle(std::string(c.letters, 'b'));
    EXPECT_EQ(Width(card->text_subTitle), c.width);
    EXPECT_EQ(card->overFlowedSubTitle->activeSelf(), c.marker);
  }
  card->text_title->fontSize = 30;  // Hangul takes the whole size: 11 syllables are 330
  card->SetProjectTitle("가나다라마바사아자차카");
  // 330 is past the limit of 315, so eleven syllables narrow a title that eleven letters at the
  // earlier size would not.
  EXPECT_EQ(Width(card->text_title), 280);
}

TEST_F(ProjectCardTest, TheThumbnailsAspectComesFromTheSpriteAndTheIconsTurnWhite) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->rect = {0, 0, 200, 100};
  card->SetThumbnailWithAspect(sprite);
  EXPECT_EQ(card->image_thumbnail->sprite, sprite);
  EXPECT_FLOAT_EQ(card->image_thumbnail->GetComponent<engine::AspectRatioFitter>()->aspectRatio, 2);
  EXPECT_EQ(card->image_showKebabMenu->color, engine::Color::white);
  EXPECT_EQ(card->lockImage->GetComponent<engine::Image>()->color, engine::Color::white);
  auto other = std::make_shared<engine::Sprite>();
  // By itself this sprite would give 50 / 100 = 0.5, so a ratio that stays at 2 shows that
  // SetThumbnailTexture does not touch the fitter.
  other->rect = {0, 0, 50, 100};
  card->SetThumbnailTexture(other);
  EXPECT_EQ(card->image_thumbnail->sprite, other);
  EXPECT_FLOAT_EQ(card->image_thumbnail->GetComponent<engine::AspectRatioFitter>()->aspectRatio, 2) << "sprite only";
  card->SetLikeCount("12");
  card->SetDownloadCount("3");
  EXPECT_EQ(card->text_likeCount->text, "12");
  EXPECT_EQ(card->text_downloadCount->text, "3");
  card->SetLockImage(true);
  EXPECT_TRUE(card->lockImage->activeSelf());
  card->SetLikeGameObject(false);
  EXPECT_FALSE(card->toggle_like->gameObject()->activeSelf());
}

TEST_F(ProjectCardTest, TheEventsRunTheirActionsOnlyWhenSetAndTheLikeToggleFiresAlsoFromCode) {
  // Nothing set: nothing happens.
  card->button_openProject->Press();
  card->button_showKebabMenu->Press();
  // Besides proving that an unset callback is harmless, this leaves the toggle on, so the
  // SetLikeToggle(false) below is a real change and fires once.
  card->SetLikeToggle(true);
  std::vector<std::string> calls;
  card->OnClickProjectCard = [&] { calls.push_back("card"); };
  card->OnClickKebabMenu = [&] { calls.push_back("kebab"); };
  card->OnClickLike = [&] { calls.push_back("like"); };
  card->button_openProject->Press();
  card->button_showKebabMenu->Press();
  card->SetLikeToggle(false);
  card->SetLikeToggle(false);  // no change, no event
  // Goes to the widget directly, past the card's setter, and still reaches OnClickLike through the
  // listener.
  card->toggle_like->SetIsOn(true);
  // The two "like" entries come from the change to off and the change back to on; the repeated
  // false adds none.
  EXPECT_EQ(calls, (std::vector<std::string>{"card", "kebab", "like", "like"}));
}

}  // namespace
}  // namespace LearningCourse
