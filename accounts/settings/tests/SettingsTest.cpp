/*
 * Opens the settings, language, terms and privacy screens through the UI manager, works them by
 * taps or injected input, and checks what reaches the audio state, the current language, the
 * preferences and the page stack. States that a screen reads while opening are prepared
 * beforehand, and checks after a close come after Settle. Text comparisons use the language pack,
 * except where the template's own words must remain.
 */
#include <gtest/gtest.h>

#include "accounts/settings/PrivacyPolicy.h"
#include "accounts/settings/SelectLanguage.h"
#include "accounts/settings/Setting.h"
#include "accounts/settings/Terms.h"
#include "accounts/testing/AccountsTestSupport.h"
#include "app/audio/AudioManager.h"
#include "app/ui/kit/text/HyperLinkText.h"
#include "platform/core/device/Application.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"
#include "platform/core/objects/RectTransform.h"
#include "platform/ui/driver/UiDriver.h"
#include "platform/ui/events/Input.h"
#include "platform/ui/text/Text.h"

namespace KIVO {
namespace {

using testing::AccountsTest;

class Settings : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // AudioManager is initialized for each test before a page can read its mute states.
    AudioManager::Instance()->Initialize();
  }
  Page_Setting* Open() {
    Page_Setting* page = OpenPage<Page_Setting>(FRAME_KEY::PAGE_SETTING);
    EXPECT_NE(page, nullptr) << ::testing::PrintToString(log.Texts());
    return page;
  }
  static AudioManager& Audio() { return *AudioManager::Instance(); }
};

TEST_F(Settings, TheTogglesMirrorTheMuteStatesAndTheVersionShows) {
  for (bool bgmMuted : {false, true})
    for (bool sfxMuted : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "music muted " << bgmMuted << ", effects muted " << sfxMuted);
      // Each of the four combinations gets a fresh environment. The first TearDown ends the one
      // that the framework set up, and the framework's own TearDown ends the last.
      TearDown();
      SetUp();
      // Both states are set before the page opens, because the controller reads them only in
      // Initialize.
      Audio().ToggleMuteBgm(bgmMuted);
      Audio().ToggleMuteSfx(sfxMuted);
      Page_Setting* page = Open();
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(page->toggle_backgroundSound->isOn(), !bgmMuted);
      EXPECT_EQ(page->toggle_effectSound->isOn(), !sfxMuted);
      EXPECT_EQ(page->txt_version->text, "v" + engine::Application::version());
    }
}

TEST_F(Settings, MusicOffMutesOnlyTheMusicAndIsStored) {
  ASSERT_NE(Open(), nullptr);
  // The music starts unmuted, so this tap switches it off and the one further down switches it on
  // again.
  Tap("toggle_backgroundSound");
  EXPECT_TRUE(Audio().IsBgmMuted());
  EXPECT_FALSE(Audio().IsSfxMuted());
  EXPECT_EQ(engine::Prefs::GetString("BgmMute"), "True");
  // Accepts an absent key as well as any value other than "True", since the effects switch has not
  // been touched yet.
  EXPECT_FALSE(engine::Prefs::HasKey("SfxMute") && engine::Prefs::GetString("SfxMute") == "True");
  Tap("toggle_effectSound");
  EXPECT_TRUE(Audio().IsSfxMuted());
  EXPECT_EQ(engine::Prefs::GetString("SfxMute"), "True");
  Tap("toggle_backgroundSound");
  EXPECT_FALSE(Audio().IsBgmMuted());
  EXPECT_EQ(engine::Prefs::GetString("BgmMute"), "False");
}

TEST_F(Settings, BackClosesWithARefreshOfThePageBeneath) {
  // A page is placed beneath first, so that the close has something to refresh; exactly one
  // refresh of it is expected.
  Manager().OpenPageAsync(FRAME_KEY::PAGE_MY_PAGE, {}).Forget();
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }, 120));
  ASSERT_NE(Open(), nullptr);
  Tap("btn_back");
  Settle();
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  EXPECT_EQ(testing::Refreshes(), std::vector<FRAME_KEY>{FRAME_KEY::PAGE_MY_PAGE});
}

class LanguagePopup : public AccountsTest {
 protected:
  Popup_SelectLanguage* Open(engine::Args args = {}) {
    Popup_SelectLanguage* popup = OpenPopup<Popup_SelectLanguage>(FRAME_KEY::POPUP_SELECT_LANGUAGE, std::move(args));
    EXPECT_NE(popup, nullptr) << ::testing::PrintToString(log.Texts());
    return popup;
  }
};

TEST_F(LanguagePopup, TheSettingsButtonOpensItWithOnlyTheCurrentLanguageGreyed) {
  // Chosen before the popup opens, because the greying happens in its OnOpen.
  engine::Localization::SetCurrentLanguage("Korean");
  ASSERT_NE(OpenPage<Page_Setting>(FRAME_KEY::PAGE_SETTING), nullptr);
  Tap("btn_changeLanguage");
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_SelectLanguage>() != nullptr; }, 120));
  Popup_SelectLanguage* popup = TopPopup<Popup_SelectLanguage>();
  // Thirteen is the size of the language table. Initialize skips a button it can't find, so a
  // smaller map would reveal a wrong path.
  ASSERT_EQ(popup->languageButtons.size(), 13u);
  for (const auto& [name, button] : popup->languageButtons) EXPECT_EQ(button->interactable(), name != "Korean") << name;
}

TEST_F(LanguagePopup, ANameIsCutAtItsCarriageReturn) {
  EXPECT_EQ(Controller_SelectLanguage::LanguageNameOf("Korean\r"), "Korean");
  EXPECT_EQ(Controller_SelectLanguage::LanguageNameOf("Korean\r\nrest"), "Korean");
  EXPECT_EQ(Controller_SelectLanguage::LanguageNameOf("English"), "English");
  EXPECT_EQ(Controller_SelectLanguage::LanguageNameOf(""), "");
}

TEST_F(LanguagePopup, AChoiceSetsStoresClosesThenRunsTheCallback) {
  std::vector<std::string> seen;
  engine::Box::Action onClose = [&seen] {
    // Notes the language and the popup state at the moment of the call, which later checks could
    // not recover.
    seen.push_back(engine::Localization::currentLanguage() + (testing::AccountsTest::PopupKeys().empty() ? " closed" : " open"));
  };
  ASSERT_NE(Open({onClose}), nullptr);
  Tap("Window/button_korean");
  Settle();
  EXPECT_EQ(engine::Localization::currentLanguage(), "Korean");
  EXPECT_EQ(engine::Prefs::GetString("LanguageCode"), "Korean");
  EXPECT_TRUE(PopupKeys().empty());
  // One entry means that the callback ran once for one close.
  ASSERT_EQ(seen.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // language was already Korean when the callback ran.
  EXPECT_EQ(seen[0].rfind("Korean", 0), 0u);
}

TEST_F(LanguagePopup, AnUnknownNameOrTheCurrentButtonChangesNothing) {
  // The number 42 is no action, so the popup opens without a callback and must still close
  // normally.
  Popup_SelectLanguage* popup = Open({42});
  ASSERT_NE(popup, nullptr);
  // Called on the controller directly, since no button carries this name.
  popup->GetComponent<Controller_SelectLanguage>()->OnClickLanguage("Klingon");
  EXPECT_FALSE(popup->languageButtons.at("English")->interactable());
  // English is a known language, so a click that got through the greyed button would store it and
  // close the popup; the three checks below exclude both.
  engine::ui::Click("Window/button_english");
  Settle();
  EXPECT_EQ(engine::Localization::currentLanguage(), "English");
  EXPECT_FALSE(engine::Prefs::HasKey("LanguageCode"));
  EXPECT_EQ(TopPopup<Popup_SelectLanguage>(), popup);
  Tap("Window/button_close");
  Settle();
  EXPECT_TRUE(PopupKeys().empty());
}

class TermsPopup : public AccountsTest {};

TEST_F(TermsPopup, TermsAndPrivacyJoinTheirPartsWithALineFeed) {
  struct Case {
    const char* type;
    const char* title;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {"terms", "title_terms_of_use", "text_terms_of_use_001", "text_terms_of_use_002"},
      {"privacy", "title_privacy_policy", "text_privacy_policy_001", "text_privacy_policy_002"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Popup_Terms* popup = OpenPopup<Popup_Terms>(FRAME_KEY::POPUP_TERMS_OF_USE, {std::string(c.type)});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->txt_title->text, Text(c.title));
    EXPECT_EQ(popup->txt_content->text, Text(c.first) + "\n" + Text(c.second));
    // Without this, two missing texts could be equal and let the comparison pass.
    EXPECT_FALSE(Text(c.first).empty());
    // Closed before the next case, so each type is read from a newly opened popup.
    Tap("Window/btn_close");
    Settle();
    EXPECT_TRUE(PopupKeys().empty());
  }
}

TEST_F(TermsPopup, AnotherArgumentIsLoggedAndKeepsTheTemplateTexts) {
  // A string of the right kind but with neither known value, which reaches the logging branch.
  Popup_Terms* popup = OpenPopup<Popup_Terms>(FRAME_KEY::POPUP_TERMS_OF_USE, {std::string("cookies")});
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(LogHolds("not found type"));
  // These words come from the popup's template and show that neither label was written.
  EXPECT_EQ(popup->txt_title->text, "Terms");
  EXPECT_EQ(popup->txt_content->text, "These terms govern your use of the app.");
}

TEST_F(TermsPopup, AStyledTextLinkOpensIt) {
  engine::GameObject* label = engine::GameObject::Create("txt_agreement", engine::GameObject::Find("MainCanvas"));
  auto* rect = label->AddComponent<engine::RectTransform>();
  // Half of 600 and half of 60 around the centre (960, 540) give the top left corner used below:
  // 960 - 300 = 660 and 540 + 30 = 570.
  rect->sizeDelta = {600, 60};
  auto* text = label->AddComponent<engine::Text>();
  text->text = R"(<link="terms">Terms of use</link>)";
  text->fontSize = 20;
  label->AddComponent<HyperLinkText>();
  Frames(2);
  // At 20 px a character is 10 wide, laid from the box's top left (660, 570): this is the "T".
  engine::Input::InjectMousePosition({670, 560});
  // Press and release fall in different frames, so the input is seen as a full click.
  engine::Input::InjectMouseButton(0, true);
  Frames(1);
  engine::Input::InjectMouseButton(0, false);
  ASSERT_TRUE(RunUntil([] { return TopPopup<Popup_Terms>() != nullptr; }, 120)) << ::testing::PrintToString(log.Texts());
  EXPECT_EQ(TopPopup<Popup_Terms>()->txt_title->text, Text("title_terms_of_use"));
}

// The page has no key; the test lists its template under one that no screen of this library uses.
class PrivacyPage : public AccountsTest {
 protected:
  void SetUp() override {
    // Listed before the base set-up and removed after its tear-down, so the key leads to this
    // template only within this fixture.
    testing::ExtraFrames()[FRAME_KEY::PAGE_CLANG_LESSON_DONE] = "Prefabs/Pages/Page_PrivacyPolicy";
    AccountsTest::SetUp();
  }
  void TearDown() override {
    AccountsTest::TearDown();
    testing::ExtraFrames().clear();
  }
};

TEST_F(PrivacyPage, ItsBackClosesItWithoutARefresh) {
  Manager().OpenPageAsync(FRAME_KEY::PAGE_MY_PAGE, {}).Forget();
  ASSERT_TRUE(RunUntil([] { return CurrentPageKey() == FRAME_KEY::PAGE_MY_PAGE; }, 120));
  Page_PrivacyPolicy* page = OpenPage<Page_PrivacyPolicy>(FRAME_KEY::PAGE_CLANG_LESSON_DONE);
  ASSERT_NE(page, nullptr) << ::testing::PrintToString(log.Texts());
  // A linked button shows that BACK_BUTTON_PATH matches the template; the tap below uses the same
  // path.
  ASSERT_TRUE(page->btn_back);
  Tap(Page_PrivacyPolicy::BACK_BUTTON_PATH);
  Settle();
  EXPECT_EQ(CurrentPageKey(), FRAME_KEY::PAGE_MY_PAGE);
  // The settings page's back button records a refresh in the same arrangement; this one must
  // record none.
  EXPECT_TRUE(testing::Refreshes().empty());
}

}  // namespace
}  // namespace KIVO
