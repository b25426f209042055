// The app-start page's checks on a copy of the shipped assets: the app status, the "Default" label's
// download, the language pack and sounds, and the tap.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/audio/AudioManager.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/popups/alert/Alerts.h"
#include "app/screens/appstart/Controller_AppStart.h"
#include "app/screens/download/DownloadPopups.h"
#include "app/screens/learning/LearningMain.h"
#include "app/screens/lobby/Controller_LobbyStart.h"
#include "app/popups/Popups.h"
#include "app/screens/testing/ScreenFixture.h"
#include "app/startup/TitleScene.h"
#include "app/user/UserManager.h"
#include "platform/core/device/Application.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO::testing {
namespace {

// Each test prepares assets or preferences first and then calls Launch, because start-up reads
// them as it runs.
class AppStartFlow : public ScreenWorld {
 protected:
  void SetUp() override {
    ScreenWorld::SetUp();
    // The pack is left to start-up itself. Otherwise a test that waits for a term such as
    // "button_ok" would find it at once and prove nothing.
    importLanguagePack = false;
    // The title page gets a plain template, so the test of a tap without a sign-in can open it.
    templates->Add(FRAME_KEY::PAGE_APP_TITLE, {.name = "Title"});
  }
  // Gives null when no page opened in time or when the first page has another type. The page is
  // returned as soon as it is current, while start-up is still going on, so tests wait for the
  // later steps themselves.
  Page_AppStart* Launch() {
    Start(false);
    Core::StartApp();
    Until([] { return Manager().CurrentPage() != nullptr; });
    return dynamic_cast<Page_AppStart*>(Manager().CurrentPage());
  }
  // An empty popup stack and a top popup of another type both give null.
  template <class V>
  static V* TopPopup() {
    return Manager().PopupStack().empty() ? nullptr : dynamic_cast<V*>(Manager().PopupStack().back());
  }
  static bool TapShown(Page_AppStart* page) { return page->btn_touchToStart->gameObject()->activeSelf(); }
  // The alert's button sends the user to the store and quits.
  static void ExpectStoreAlert(const std::string& titleKey) {
    auto* alert = TopPopup<Popup_AlertOneButton>();
    // A failed ASSERT leaves this helper but not the calling test, whose later checks still run.
    ASSERT_NE(alert, nullptr) << TopPopupKey();
    // The expected title is looked up by its key at this moment, so the check holds with the app's
    // own texts as well as with the imported pack.
    EXPECT_EQ(alert->text_title->text, engine::Localization::GetTranslation(titleKey)) << titleKey;
    alert->button_OK->Press();
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), AppConfig::Current()->storeUrl);
    // Without this check, two empty addresses would count as a match.
    EXPECT_FALSE(AppConfig::Current()->storeUrl.empty());
    EXPECT_EQ(engine::Application::quitCount(), 1);
  }
};

TEST_F(AppStartFlow, AnInactiveAppGetsTheForcedUpdateAlertBeforeTheLanguagePack) {
  assets.Write("Data/Global/asset_appStatus.json", R"({"isActivated": false})");
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_ONE_BUTTON"; }));
  // The missing term shows the order: the alert is already open while the pack has not been
  // imported.
  EXPECT_FALSE(engine::Localization::HasTerm("title_popup_check_version")) << "the app's own texts only";
  ExpectStoreAlert("title_popup_check_version");
  // Two seconds is longer than the one-second wait before the tap button appears, so a start-up
  // that wrongly went on would show it by now.
  Seconds(2);
  EXPECT_FALSE(TapShown(page));
}

TEST_F(AppStartFlow, AnUnreadableStatusTakesTheDownloadFailureRoad) {
  // The file exists but its content cannot be parsed. This is the case where IsAppActivated throws
  // instead of returning false, and it leads to a different alert title than an inactive app.
  assets.Write("Data/Global/asset_appStatus.json", "not a status");
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_ONE_BUTTON"; }));
  ExpectStoreAlert("title_additional_download_failed");
  EXPECT_FALSE(TapShown(page));
}

TEST_F(AppStartFlow, NothingToDownloadLoadsThePackAndSoundsAndShowsTheTapASecondLater) {
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([] { return engine::Localization::HasTerm("button_ok"); }));
  EXPECT_TRUE(Manager().PopupStack().empty()) << "no prompt";
  // The sounds are the last load waited for, so the one-second delay is measured from about here.
  ASSERT_TRUE(Until([] { return !AudioManager::Instance()->SfxContainers.empty(); }));
  // The checks stand on both sides of one second: at 0.8 s the button is still hidden, and at 0.8
  // + 0.4 = 1.2 s it is shown. The title event is checked at the same two points, which ties it to
  // the button and not to the page opening.
  Seconds(0.8);
  EXPECT_FALSE(TapShown(page));
  EXPECT_FALSE(Sent("viewed_title"));
  Seconds(0.4);
  EXPECT_TRUE(TapShown(page));
  EXPECT_TRUE(Sent("viewed_title"));
  EXPECT_FALSE(page->slider_progress->gameObject()->activeSelf());
  EXPECT_FALSE(page->txt_progress->gameObject()->activeSelf());
}

// A signed-in learner never sees the title page again, so start-up itself applies the chosen language.
TEST_F(AppStartFlow, TheStoredLanguageIsCurrentOnceThePackIsIn) {
  // Stored before Launch, because Localize looks for the key once, right after the import.
  engine::Prefs::SetString("LanguageCode", "Korean");
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([] { return engine::Localization::HasTerm("button_ok"); }));
  EXPECT_EQ(engine::Localization::currentLanguage(), "Korean");
  EXPECT_EQ(engine::Localization::GetTranslation("button_ok"), "확인");
}

TEST_F(AppStartFlow, WithoutAStoredLanguageThePackStartsInEnglish) {
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([] { return engine::Localization::HasTerm("button_ok"); }));
  EXPECT_EQ(engine::Localization::currentLanguage(), "English");
  // Start-up falls back to English without writing that choice to the preferences, so a later
  // start still sees that nothing was chosen.
  EXPECT_FALSE(engine::Prefs::HasKey("LanguageCode"));
}

TEST_F(AppStartFlow, ALanguagePackThatFailsToLoadIsAWarningWithItsErrorAndStartUpGoesOn) {
  // The file is removed from the test's own copy of the assets, after SetUp has made it and before
  // start-up asks for it.
  std::filesystem::remove(assets.dir() / "assets/Data/Common/LanguagePack.csv");
  Page_AppStart* page = Launch();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(Until([&] { return TapShown(page); }));
  // The colon and space at the end matter: they occur in the warning that carries an exception's
  // text, but not in the one for a null pack. The check therefore proves that the reason was
  // logged.
  EXPECT_TRUE(log.Contains("Unable to load Localization data: ")) << ::testing::PrintToString(log.Texts());
  EXPECT_TRUE(Manager().PopupStack().empty());
}

TEST_F(AppStartFlow, ABaseDownloadIsOfferedInMegabytesAndDecliningQuits) {
  // 10,000 bytes divided by 1,000,000 is 0.01, which the prompt shows as "0.01MB".
  assets.AddRemote("Default/content", "Default", 10'000);
  Page_AppStart* page = Launch();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_RESOURCE_DOWNLOAD"; }));
  auto* prompt = TopPopup<Popup_ResourceDownload>();
  EXPECT_EQ(prompt->text_downloadSize->text, "0.01MB");
  prompt->button_cancel->Press();
  EXPECT_EQ(engine::Application::quitCount(), 1);
  EXPECT_FALSE(TapShown(page));
}

TEST_F(AppStartFlow, TheBaseDownloadShowsItsProgressThenTheTap) {
  assets.AddRemote("Default/content", "Default", 10'000);
  // 10,000 bytes at 2,500 a frame take four frames, so the progress moves in steps of 25 percent
  // and can be seen on the way.
  assets.source->SetBytesPerFrame(2'500);
  Page_AppStart* page = Launch();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_RESOURCE_DOWNLOAD"; }));
  TopPopup<Popup_ResourceDownload>()->button_download->Press();
  // No frame runs between the press and these checks: the prompt closes and the bar appears within
  // the press itself.
  EXPECT_TRUE(Manager().PopupStack().empty());
  EXPECT_TRUE(page->slider_progress->gameObject()->activeSelf());
  // Either step is accepted, as it depends on the order of updates within a frame which of them is
  // seen first.
  ASSERT_TRUE(Until([&] { return page->txt_progress->text == "50.00%" || page->txt_progress->text == "25.00%"; }))
      << page->txt_progress->text;
  ASSERT_TRUE(Until([&] { return TapShown(page); }));
  EXPECT_FALSE(page->slider_progress->gameObject()->activeSelf());
  EXPECT_TRUE(engine::Localization::HasTerm("button_ok"));
}

TEST_F(AppStartFlow, AFailedBaseDownloadHidesTheProgressAndShowsTheFailureAlert) {
  // The last argument makes this content fail to download, while its size is still reported and
  // the prompt still opens.
  assets.AddRemote("Default/content", "Default", 10'000, false);
  Page_AppStart* page = Launch();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_RESOURCE_DOWNLOAD"; }));
  TopPopup<Popup_ResourceDownload>()->button_download->Press();
  ASSERT_TRUE(Until([] { return TopPopupKey() == "POPUP_ALERT_ONE_BUTTON"; }));
  // The alert lies above the page, so the bar and its percentage are checked to be gone beneath it
  // and not merely covered.
  EXPECT_FALSE(page->slider_progress->gameObject()->activeSelf());
  EXPECT_FALSE(page->txt_progress->gameObject()->activeSelf());
  ExpectStoreAlert("title_additional_download_failed");
  EXPECT_FALSE(TapShown(page));
}

TEST_F(AppStartFlow, ATapWithAStoredSignInEntersTheLobbyBehindTheNiloOverlay) {
  // The stored token is what sends the tap to the lobby; the next test leaves it out and gets the
  // title page.
  engine::Prefs::SetString("UserToken", "anonymous");
  Page_AppStart* page = Launch();
  ASSERT_TRUE(Until([&] { return TapShown(page); }));
  // The object is held on its own, so its state can still be checked after the lobby has become
  // the current page.
  engine::Ref<engine::GameObject> startObject(page->gameObject());
  page->btn_touchToStart->Press();
  // Checked straight after the press with no frame in between, so the token must be taken over
  // before the lobby starts to open.
  EXPECT_EQ(UserManager::Instance()->UserToken, "anonymous");
  ASSERT_TRUE(Until([] { return Manager().CurrentPage() && Manager().KeyOf(Manager().CurrentPage()) == FRAME_KEY::PAGE_LOBBY_START; }));
  ASSERT_NE(Manager().LoadingPopup(), nullptr);
  EXPECT_EQ(Manager().KeyOf(Manager().LoadingPopup()), FRAME_KEY::POPUP_LOADING_NILO);
  ASSERT_TRUE(Until([&] { return !startObject->activeSelf(); }, 10)) << "deactivated once the lobby is ready";
  EXPECT_EQ(Manager().PageStack().size(), 1u) << "it stays in the page stack";
}

TEST_F(AppStartFlow, ATapWithoutASignInOpensTheTitlePage) {
  Page_AppStart* page = Launch();
  ASSERT_TRUE(Until([&] { return TapShown(page); }));
  page->btn_touchToStart->Press();
  ASSERT_TRUE(Until([] { return OpenedProbe(FRAME_KEY::PAGE_APP_TITLE) != nullptr; }));
  // The title page is opened without arguments.
  EXPECT_EQ(ProbeArgs(FRAME_KEY::PAGE_APP_TITLE)->Size(), 0);
}

}  // namespace
}  // namespace KIVO::testing
