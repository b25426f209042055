/*
 * Runs the notice popup and the emergency notice popup against an in-memory database fixture and
 * checks what they show, store, open and log. The fixture class loads the data and hands out the
 * opened popup; a second fixture derives from it, opens the emergency popup under a borrowed key
 * and keeps it in a member the test bodies read. Opening is asynchronous, so a test opens, lets
 * frames run and only then looks. Data, injected failures and delays have to be in place before
 * the opening, since the popup reads as it comes up.
 */
#include <gtest/gtest.h>

#include "accounts/notice/EmergencyNotice.h"
#include "accounts/notice/Notice.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/cloud/FirebaseManager.h"
#include "app/network/AppConfig.h"
#include "app/network/NetworkManager.h"
#include "app/ui/palette/KIVOColor.h"
#include "app/webview/WebViewManager.h"
#include "platform/cloud/Cloud.h"
#include "platform/cloud/RealtimeDatabase.h"
#include "platform/core/device/Application.h"
#include "platform/core/device/Screen.h"
#include "platform/core/text/DateTime.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/ui/text/Text.h"
#include "platform/ui/widgets/Button.h"
#include "platform/web/WebViewDriver.h"

namespace KIVO {
namespace {

using testing::AccountsTest;

// The keys stand out of order: a reader that kept this order would give second, first, ten, two.
// Only the English app-state entry has a note.
constexpr const char* REALTIME = R"({
  "notice-en": {"messages": {"b": "second", "a": "first", "10": "ten", "2": "two"}},
  "notice-ko": {"messages": {"m1": "공지 하나", "m0": "공지 영"}},
  "app-state": {"notice-en": {"time": "09:00 - 11:00", "note": "maintenance"},
                "notice-ko": {"time": "오전 9시 - 11시"}}
})";

// The emergency notice has no key: the tests list its template under a key of their own.
constexpr FRAME_KEY EMERGENCY = FRAME_KEY::PAGE_CLANG_LESSON_DONE;

class NoticeWorld : public AccountsTest {
 protected:
  void SetUp() override {
    // Entered ahead of the base set-up, so the borrowed key already has its template when the base
    // class starts its work.
    testing::ExtraFrames()[EMERGENCY] = "Prefabs/Popups/Popup_EmergencyNotice";
    AccountsTest::SetUp();
    ASSERT_TRUE(engine::cloud::RealtimeDatabase::LoadFixture(REALTIME));
    // A set reference is what counts as the database being there; one test below resets it to hold
    // the emergency notice at its placeholder.
    FirebaseManager::Instance().RootReference = engine::cloud::DatabaseReference();
  }
  void TearDown() override {
    AccountsTest::TearDown();
    // The table outlives the fixture object, so an entry left here would still be there for the
    // next test.
    testing::ExtraFrames().clear();
  }
  // Settles after opening, so the read has ended and the message copies exist when the caller
  // looks. A failed opening is reported with the log and returned as null, which each caller must
  // still assert.
  Popup_Notice* OpenNotice() {
    Popup_Notice* popup = OpenPopup<Popup_Notice>(FRAME_KEY::POPUP_NOTICE);
    EXPECT_NE(popup, nullptr) << ::testing::PrintToString(log.Texts());
    Settle();
    return popup;
  }
  // The message copies under the list, in order.
  static std::vector<engine::GameObject*> Messages(Popup_Notice* popup) {
    std::vector<engine::GameObject*> copies;
    engine::Transform* list = popup->GetScrollRectTransform();
    for (int i = 0; i < list->childCount(); ++i) {
      engine::GameObject* child = list->GetChild(i)->gameObject();
      // The template text is a child of the same list as its copies; it is told apart by identity,
      // or it would count as a message.
      if (child != popup->GetBaseTextObject()) copies.push_back(child);
    }
    return copies;
  }
  static std::vector<std::string> Texts(Popup_Notice* popup) {
    std::vector<std::string> texts;
    for (engine::GameObject* copy : Messages(popup)) texts.push_back(copy->GetComponent<engine::Text>()->text);
    return texts;
  }
};

TEST_F(NoticeWorld, MessagesOfTheLanguageComeInKeyOrder) {
  Popup_Notice* popup = OpenNotice();
  ASSERT_TRUE(popup);
  // Number keys come first and by value, so "2" stands before "10", which plain text order would
  // reverse; "a" and "b" follow.
  EXPECT_EQ(Texts(popup), (std::vector<std::string>{"two", "ten", "first", "second"}));
  EXPECT_FALSE(popup->loadingBlocker->activeSelf());
  // The template stays hidden while each copy made from it is switched on.
  EXPECT_FALSE(popup->GetBaseTextObject()->activeSelf());
  for (engine::GameObject* copy : Messages(popup)) EXPECT_TRUE(copy->activeSelf());
  Manager().CloseFrame(false);
  Settle();

  // The language is changed with the popup closed, and the next opening reads notice-ko: m0 comes
  // before m1 although the fixture lists m1 first.
  engine::Localization::SetCurrentLanguage("Korean");
  popup = OpenNotice();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Texts(popup), (std::vector<std::string>{"공지 영", "공지 하나"}));
}

TEST_F(NoticeWorld, OnlyHttpLinksGetTheColourAndAButton) {
  ASSERT_TRUE(engine::cloud::RealtimeDatabase::LoadFixture(R"({"notice-en": {"messages": {
      "1": "link_https://a.example/x", "2": "link_javascript:x", "3": "link", "4": "link_http://b.example/y_rest",
      "5": "plain words", "6": "link_"}}})"));
  Popup_Notice* popup = OpenNotice();
  ASSERT_TRUE(popup);
  EXPECT_EQ(Texts(popup), (std::vector<std::string>{"https://a.example/x", "link_javascript:x", "link",
                                                    "http://b.example/y", "plain words", "link_"}));
  std::vector<engine::GameObject*> copies = Messages(popup);
  // Stops the test on a wrong count, because the rows are indexed below, both in the loop and by
  // hand.
  ASSERT_EQ(copies.size(), 6u);
  const bool linked[] = {true, false, false, true, false, false};
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copies[i]->GetComponent<engine::Button>() != nullptr, linked[i]);
    engine::Color colour = copies[i]->GetComponent<engine::Text>()->color;
    // Button and colour go together: a plain row must have neither.
    EXPECT_EQ(colour == KIVOColor::information(), linked[i]);
  }
  EXPECT_EQ(KIVOColor::information(), engine::Color(0x35 / 255.0f, 0x84 / 255.0f, 0xDF / 255.0f, 1));
  // Rows 0 and 3 are the two links. The address opened is the trimmed text on screen, not the raw
  // message.
  copies[0]->GetComponent<engine::Button>()->onClick.Invoke();
  copies[3]->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://a.example/x", "http://b.example/y"}));
}

TEST_F(NoticeWorld, AFailedReadKeepsTheBlocker) {
  // Set before the opening, because the read starts with it and would otherwise succeed.
  engine::cloud::Cloud::InjectFailure(engine::cloud::CloudOperation::REALTIME_GET, "*",
                                      engine::cloud::CloudError(engine::cloud::CloudErrorCode::INVALID_ARGUMENT, "offline"));
  Popup_Notice* popup = OpenNotice();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(Texts(popup).empty());
  // The popup itself opens despite the failure; only the list stays empty and the blocker stays
  // up.
  EXPECT_TRUE(popup->loadingBlocker->activeSelf());
  EXPECT_TRUE(LogHolds("the notice read failed"));
}

TEST_F(NoticeWorld, AReadThatEndsAfterTheCloseAddsNothing) {
  // Thirty frames of delay leave time for the popup to reach the top while its read is still
  // pending. OpenNotice is not used here because it settles before it returns.
  engine::cloud::Cloud::InjectDelayFrames(engine::cloud::CloudOperation::REALTIME_GET, 30);
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_NOTICE, {}).Forget();
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_Notice>() != nullptr; }, 120));
  Manager().CloseFrame(false);
  // Settling goes on past the close, so that the late read can end with its popup already gone.
  Settle();
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  // A log line with this word would point to a task that failed with nobody to take the error.
  EXPECT_FALSE(LogHolds("Unobserved"));
}

TEST_F(NoticeWorld, DoNotShowTodayStoresTheIsoDateAndCloses) {
  Popup_Notice* popup = OpenNotice();
  ASSERT_TRUE(popup);
  Tap("Window/Button_NotShowToday");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
  std::string stored = engine::Prefs::GetString("notShowDate", "");
  // Ten characters are YYYY-MM-DD. The length is asserted first, so that positions 4 and 7 below
  // exist.
  ASSERT_EQ(stored.size(), 10u) << stored;
  std::optional<engine::DateTime> date = engine::DateTime::ParseIso(stored);
  ASSERT_TRUE(date.has_value()) << stored;
  EXPECT_EQ(date->date(), engine::DateTime::Today().date());
  EXPECT_EQ(stored[4], '-');
  EXPECT_EQ(stored[7], '-');
}

TEST_F(NoticeWorld, ItFadesAndScalesInOverAFraction) {
  Manager().OpenPopupAsync(FRAME_KEY::POPUP_NOTICE, {}).Forget();
  // Takes the popup as soon as it is on the stack, while the opening animation is still near its
  // start; settling would show only the end.
  ASSERT_TRUE(RunUntil([] { return !Manager().PopupStack().empty(); }, 120));
  auto* popup = dynamic_cast<Popup_Notice*>(Manager().PopupStack().back());
  ASSERT_TRUE(popup);
  engine::CanvasGroup* group = popup->canvasGroup.Get();
  EXPECT_TRUE(popup->background->activeSelf());
  // Both limits are the middle of their range: alpha runs from 0 to 1, the scale from 0.85 to
  // 0.95.
  EXPECT_LT(group->alpha, 0.5f);
  EXPECT_LT(group->transform()->localScale().x, 0.9f);
  // Longer than the 0.15 s animation, so the end values must be reached. The scale comes to rest
  // at 0.95, not at 1.
  Seconds(0.2);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(group->transform()->localScale().x, 0.95f);

  // Started by hand: the values at the start, then at 0.15 s.
  std::optional<engine::Sequence> sequence = popup->PlayOpenAnimation();
  // The start values are checked before any frame runs, so playing the sequence must set them at
  // once.
  ASSERT_TRUE(sequence.has_value());
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(group->transform()->localScale().y, 0.85f);
  // At this rate 0.15 s are nine frames; the tenth puts the check past the end.
  Frames(10);  // 1/6 s
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(group->transform()->localScale().y, 0.95f);
}

// Adds the emergency popup to the database world. The popup member is null until Open has run, so
// a test asserts the result of Open before using it.
class EmergencyNotice : public NoticeWorld {
 protected:
  Popup_EmergencyNotice* Open() {
    Manager().OpenPopupAsync(EMERGENCY, {}).Forget();
    // The result of the wait is not looked at: a timeout leaves no such popup on top, and the null
    // check after it reports that with the log.
    RunUntil([] { return TopPopup<Popup_EmergencyNotice>() != nullptr; }, 120);
    popup = TopPopup<Popup_EmergencyNotice>();
    EXPECT_NE(popup, nullptr) << ::testing::PrintToString(log.Texts());
    return popup;
  }
  // Plays a message from the web page, the path naming the action, and settles so that its handler
  // has run when the caller checks.
  void Send(const std::string& path, std::map<std::string, std::string> args = {}) {
    engine::web::WebViewDriver::SendMessage(path, args);
    Settle();
  }
  Popup_EmergencyNotice* popup = nullptr;
};

TEST_F(EmergencyNotice, TheTimeShowsOnceTheDatabaseIsThere) {
  // Taken away before the opening, so the model finds no database and has to wait.
  FirebaseManager::Instance().RootReference.reset();
  ASSERT_TRUE(Open());
  Settle();
  EXPECT_EQ(popup->text_time->text, "--:--");
  auto* model = popup->GetComponent<Model_EmergencyNotice>();
  EXPECT_FALSE(model->IsDataLoaded);
  // The popup stays open: setting the reference is enough for the waiting model to load, with no
  // second opening.
  FirebaseManager::Instance().RootReference = engine::cloud::DatabaseReference();
  Settle();
  EXPECT_TRUE(model->IsDataLoaded);
  EXPECT_EQ(popup->text_time->text, "09:00 - 11:00");
  // The whole entry is kept, not only the time that is shown.
  EXPECT_EQ(model->EmergencyNoticeData.at("note"), "maintenance");
}

TEST_F(EmergencyNotice, BothExitsQuitAndTheCafeOpensItsAddress) {
  ASSERT_TRUE(Open());
  Tap("Content/Buttons/Button_Exit");
  EXPECT_EQ(engine::Application::quitCount(), 1);
  Tap("Content/Button_Cafe");
  EXPECT_EQ(engine::Application::openedUrls(), (std::vector<std::string>{"https://cafe.kivo.invalid/kivo"}));
  // The second exit button lies inside this panel, which is hidden at first, so the editor is
  // opened before that button is tapped. The quit count adds up: 1, then 2.
  EXPECT_FALSE(popup->temporaryBlockCodingEditor->activeSelf());
  Tap("Content/Buttons/Button_BlockCodingEditor");
  Settle();
  Tap("TemporaryBlockCodingEditor/TopNavBar/Button_Exit");
  EXPECT_EQ(engine::Application::quitCount(), 2);
}

TEST_F(EmergencyNotice, TheTemporaryEditorLoadsOnceAndPassesItsMessages) {
  ASSERT_TRUE(Open());
  Tap("Content/Buttons/Button_BlockCodingEditor");
  Settle();
  EXPECT_TRUE(popup->temporaryBlockCodingEditor->activeSelf());
  WebViewManager* manager = WebViewManager::Instance();
  ASSERT_FALSE(manager->IsWebViewNull());
  EXPECT_EQ(manager->currentUrl(), "https://editor.kivo.test/?lang=en&id=project-77&ownerId=owner-88&isShared=False");
  engine::web::WebView* view = manager->webView();

  // A second press shows the same view.
  manager->HideWebView();
  Settle();
  popup->OnClickBlockCodingEditor();
  Settle();
  // The same view object and a single load show that the second press only reveals the page, so
  // work in the editor is not lost to a reload.
  EXPECT_EQ(manager->webView(), view);
  EXPECT_EQ(engine::web::WebViewDriver::loads().size(), 1u);

  manager->HideWebView();
  Settle();
  // The view was hidden just before, so it is this message that brings it back.
  Send("onload");
  EXPECT_TRUE(view->visible());

  // The file name in the message becomes a download: "blink.hex" is requested as
  // /arduino/blink.hex.
  Send("arduino", {{"mainFile", "blink.hex"}, {"arduinoBoardType", "arduinoUno"}});
  ASSERT_TRUE(RunUntil([&] { return !accounts.Requests("/arduino/blink.hex").empty(); }, 300))
      << ::testing::PrintToString(log.Texts());

  // An unknown path leaves a log line and nothing more.
  Send("nothing-here");
  EXPECT_TRUE(LogHolds("no message path"));

  // Coming back from the serial monitor shows the view again.
  manager->HideWebView();
  popup->GetComponent<Controller_EmergencyNotice>()->OnRefresh();
  Settle();
  EXPECT_TRUE(view->visible());

  // Comes last because it leaves for another page, which hides the view and turns the screen to
  // portrait.
  Send("serial");
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_SERIAL_MONITOR; }, 300))
      << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(engine::Screen::orientation(), engine::ScreenOrientation::PORTRAIT);
  EXPECT_FALSE(view->visible());
}

TEST_F(EmergencyNotice, EditorQueryValuesAreEncoded) {
  // Changes a copy and installs that, so the configuration object shared until now keeps its
  // values.
  auto config = std::make_shared<AppConfig>(*AppConfig::Current());
  config->emergencyEditorProjectId = "a&b=c";
  config->emergencyEditorOwnerId = "o w";
  AppConfig::SetCurrent(config);
  engine::Localization::SetCurrentLanguage("Korean");
  // "a&b=c" must arrive as a%26b%3Dc: a bare & would end the id and start a parameter b. The space
  // becomes %20, not a plus sign.
  EXPECT_EQ(Controller_EmergencyNotice::GetRemoteURL(),
            "https://editor.kivo.test/?lang=ko&id=a%26b%3Dc&ownerId=o%20w&isShared=False");
}

TEST_F(EmergencyNotice, TheEditorAddressJoinsABaseWithATrailingSlash) {
  auto config = std::make_shared<AppConfig>(*AppConfig::Current());
  config->emergencyEditorProjectId = "p";
  config->emergencyEditorOwnerId = "o";
  AppConfig::SetCurrent(config);
  engine::Localization::SetCurrentLanguage("English");
  // The base already ends in a slash; the result must have one slash before the question mark, not
  // two.
  NetworkManager::Instance()->Urls->devBlockEditorUrl = "https://editor.kivo.test/";
  EXPECT_EQ(Controller_EmergencyNotice::GetRemoteURL(), "https://editor.kivo.test/?lang=en&id=p&ownerId=o&isShared=False");
}

}  // namespace
}  // namespace KIVO
