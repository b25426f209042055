// The world every accounts test runs in: the virtual clock, a 1920 × 1080 screen, the shipped
// language pack and screen templates, the fake account server as the REST base, the test
// configuration's key and IV, and recorders in place of screens this library does not own: the
// toast (every [message, code] shown), the lobby (its arguments; it runs its onReady through the
// NILO overlay as the lobby does), the social-account alert, the account page (a page to return to) and the NILO overlay (it runs
// the page's completion once the page's task has ended).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "accounts/classcode/CodeSignInAlert.h"
#include "accounts/classcode/SignInClassCode.h"
#include "accounts/password/FindPassword.h"
#include "accounts/password/PasswordReset.h"
#include "accounts/settings/PrivacyPolicy.h"
#include "accounts/settings/SelectLanguage.h"
#include "accounts/settings/Setting.h"
#include "accounts/settings/Terms.h"
#include "accounts/title/Controller_AppTitle.h"
#include "accounts/classroom/EnterClassCode.h"
#include "accounts/classroom/ExitClassCode.h"
#include "accounts/link/LinkAccount.h"
#include "accounts/mypage/MyPage.h"
#include "accounts/popups/ChangeNickname.h"
#include "accounts/popups/FetchUserData.h"
#include "accounts/support/QnA.h"
#include "accounts/social/SnsSignInAlert.h"
#include "accounts/notice/Notice.h"
#include "accounts/notice/EmergencyNotice.h"
#include "accounts/support/Survey.h"
#include "accounts/support/CustomerService.h"
#include "accounts/support/BlitzoraGuide.h"
#include "accounts/testing/FakeAccountServer.h"
#include "app/framework/FrameKey.h"
#include "app/framework/UIManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/core/values/Args.h"

namespace KIVO::testing {

struct ShownToast {
  std::string message;
  TOAST_CODE code;
  bool operator==(const ShownToast&) const = default;
};

// A screen opened on a recorder: its key and its arguments.
struct RecordedOpen {
  FRAME_KEY key;
  engine::Args args;
  std::optional<FRAME_KEY> loadingOverlay;  // the overlay prepared when it opened
};

std::vector<ShownToast>& Toasts();
std::vector<RecordedOpen>& RecordedOpens();
// Screens a test adds to the frame list before SetUp: a key paired with a template address (in place of
// what the app ships under that key).
std::map<FRAME_KEY, std::string>& ExtraFrames();
// Set before SetUp: the shipped lobby and NILO overlay stand in place of their recorders.
bool& UseShippedLobby();
// Set before SetUp: screens shipped in place of their default recorder (the account page), and
// further screens replaced by recorders (the app start, the title page, ...). TearDown clears both.
std::set<FRAME_KEY>& ShippedScreens();
std::set<FRAME_KEY>& RecordedScreens();
// The recorder screens refreshed so far, in order.
std::vector<FRAME_KEY>& Refreshes();

class AccountsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static UIManager& Manager() { return *UIManager::Instance(); }
  // Runs frames (waiting for HTTP replies between them) until pred holds; false past the budget.
  static bool RunUntil(const std::function<bool()>& pred, int maxFrames = 900);
  static void Frames(int n);
  static void Seconds(double seconds);
  // Lets every reply that is out arrive and the screens settle.
  static void Settle();

  // Opens a page or popup and runs frames until it is on top; the view, or null.
  template <class V>
  static V* OpenPage(FRAME_KEY key, engine::Args args = {}) {
    Manager().OpenPageAsync(key, std::move(args)).Forget();
    RunUntil([] { return dynamic_cast<V*>(Manager().CurrentPage()) != nullptr; }, 120);
    return dynamic_cast<V*>(Manager().CurrentPage());
  }
  template <class V>
  static V* OpenPopup(FRAME_KEY key, engine::Args args = {}) {
    Manager().OpenPopupAsync(key, std::move(args)).Forget();
    RunUntil([] { return TopPopup<V>() != nullptr; }, 120);
    return TopPopup<V>();
  }
  template <class V>
  static V* TopPopup() {
    std::vector<Frame*> popups = Manager().PopupStack();
    return popups.empty() ? nullptr : dynamic_cast<V*>(popups.back());
  }
  static std::vector<FRAME_KEY> PopupKeys();
  static std::optional<FRAME_KEY> CurrentPageKey();

  // The localised text of a key, as a toast shows it.
  static std::string Text(const std::string& key);
  static ShownToast Error(const std::string& key) { return {Text(key), TOAST_CODE::ERROR}; }
  // The recorded opens of one key.
  static std::vector<RecordedOpen> OpensOf(FRAME_KEY key);
  // The names of the analytics events sent so far.
  static std::vector<std::string> EventNames();
  // Whether any line of the engine log holds the text.
  bool LogHolds(const std::string& text) const;
  // The signed-in state the lobby leaves: the token kept and stored, the user and class room read.
  static void SignInAs(const std::string& token);
  // Clicks a widget by path through the pointer, and types into a field.
  static void Tap(const std::string& path);
  static void TypeInto(const std::string& path, const std::string& text);

  FakeAccountServer accounts;
  engine::LogCapture log;
};

}  // namespace KIVO::testing
