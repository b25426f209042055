/*
 * Holds the steps that follow a successful sign-in, and the checks that keep a late reply from
 * acting on another screen. StoreUserToken comes before FetchUserDatas, so the token is in place
 * when the lobby opens.
 */
#include "accounts/title/SignInRoad.h"

#include <algorithm>

#include "app/crypto/AESEncrypt.h"
#include "app/framework/UIManager.h"
#include "app/user/UserManager.h"
#include "platform/core/log/Log.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO::Accounts {
namespace {

// Stops at the first gap: with 0, 1 and 3 stored, it deletes 0 and 1 and leaves 3.
void DeleteNumbered(const std::string& prefix) {
  for (int n = 0; engine::Prefs::HasKey(prefix + std::to_string(n)); ++n) engine::Prefs::DeleteKey(prefix + std::to_string(n));
}

}  // namespace

void StoreUserToken(const std::string& token) {
  // Registered before the token is stored, so it is already a log secret during the calls below.
  if (!token.empty()) engine::Log::RegisterSecret(token);
  UserManager::Instance()->UserToken = token;
  engine::Prefs::SetString(UserManager::USER_TOKEN_KEY, token);
}

// The cipher text is as secret as the password it carries.
std::string EncryptPassword(const std::string& password) {
  std::string cipher = AESEncrypt().EncryptCFB128(password);
  if (!password.empty()) engine::Log::RegisterSecret(password);
  if (!cipher.empty()) engine::Log::RegisterSecret(cipher);
  return cipher;
}

void FetchUserDatas() {
  // Handed to the lobby instead of run here, so the guest's data is still there while the page
  // loads.
  engine::Box::Action removal = [] { RemoveAnonymousData(); };
  UIManager::Instance()
      ->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LOBBY_START, engine::Args{removal})
      .Forget();
}

void RemoveAnonymousData() {
  DeleteNumbered("localLearningStepProgressData_");
  DeleteNumbered("localLearningContentProgressData_");
  if (engine::Prefs::HasKey("AlgorithmTravelUserData")) engine::Prefs::DeleteKey("AlgorithmTravelUserData");
}

// Also true for a page covered by popups, which CloseOwnFrame would refuse to close.
bool IsOnScreen(const Frame* frame) {
  if (!frame || !UIManager::HasInstance()) return false;
  UIManager& manager = *UIManager::Instance();
  if (manager.CurrentPage() == frame) return true;
  std::vector<Frame*> popups = manager.PopupStack();
  return std::find(popups.begin(), popups.end(), frame) != popups.end();
}

void CloseOwnFrame(const Frame* frame, bool isRefreshPrevious) {
  if (!frame || !UIManager::HasInstance()) return;
  UIManager& manager = *UIManager::Instance();
  std::vector<Frame*> popups = manager.PopupStack();
  // With a popup open, only the last one on the stack counts as top, even if frame is the current
  // page.
  bool onTop = popups.empty() ? manager.CurrentPage() == frame : popups.back() == frame;
  if (onTop) manager.CloseFrame(isRefreshPrevious);
}

}  // namespace KIVO::Accounts
