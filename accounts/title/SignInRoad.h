// What every successful sign-in of the title page and the class-code popup shares: the token kept
// in UserManager and under the preference "UserToken", the lobby opened behind the NILO overlay, and
// the removal of what an earlier guest left on the device, which the lobby runs once it has loaded.
#pragma once

#include <string>

#include "app/framework/Frame.h"

namespace KIVO::Accounts {

// UserManager.UserToken and the stored "UserToken" := token; the token becomes a log secret.
void StoreUserToken(const std::string& token);
// AESEncrypt.EncryptCFB128 of the password; the password and its cipher text become log secrets.
std::string EncryptPassword(const std::string& password);
// PAGE_LOBBY_START with LOADING_TYPE.NILO and [RemoveAnonymousData].
void FetchUserDatas();
// Deletes "localLearningStepProgressData_" + n and "localLearningContentProgressData_" + n from 0 up
// to the first missing index, then "AlgorithmTravelUserData".
void RemoveAnonymousData();
// Whether the screen is still on screen: the current page, or a popup on the popup stack. A reply that
// comes after its screen closed must not act on the screen now on top.
bool IsOnScreen(const Frame* frame);
// Closes frame only while it is on top (the top popup, or the current page with no popup open), so a
// step that ends after its screen left never closes the screen that took its place.
void CloseOwnFrame(const Frame* frame, bool isRefreshPrevious);

}  // namespace KIVO::Accounts
