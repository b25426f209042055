// Every account screen and component: including each header registers its types under their template names
// (KIVO_COMPONENT). A program that links the library statically calls RegisterAccountsComponents(), which pulls this
// unit, and with it every registration, into the program; in a shared library they register at load.
#include "accounts/AccountScreens.h"

#include "accounts/classcode/CodeSignInAlert.h"      // popup 103
#include "accounts/classcode/SignInClassCode.h"      // page 1
#include "accounts/password/FindPassword.h"          // popup 74
#include "accounts/password/PasswordReset.h"         // popup 95
#include "accounts/settings/PrivacyPolicy.h"         // the privacy-policy page (no key)
#include "accounts/settings/SelectLanguage.h"        // popup 76
#include "accounts/settings/Setting.h"               // page 17
#include "accounts/settings/Terms.h"                 // popup 101
#include "accounts/title/Controller_AppTitle.h"      // page 41
#include "accounts/classroom/EnterClassCode.h"      // popup 77
#include "accounts/classroom/ExitClassCode.h"       // the stand-alone leave popup (no key)
#include "accounts/link/LinkAccount.h"              // page 42
#include "accounts/mypage/MyPage.h"                 // page 16
#include "accounts/popups/ChangeNickname.h"         // popup 78
#include "accounts/popups/FetchUserData.h"          // popup 65
#include "accounts/support/QnA.h"                   // popup 69
#include "accounts/social/SnsSignInAlert.h"         // popup 105
#include "accounts/notice/Notice.h"                 // popup 70
#include "accounts/notice/EmergencyNotice.h"        // the emergency notice (no key)
#include "accounts/support/Survey.h"                // popup 107
#include "accounts/support/CustomerService.h"       // page 15
#include "accounts/support/BlitzoraGuide.h"         // the event guide (no key)

namespace KIVO {

void RegisterAccountsComponents() {}

}  // namespace KIVO
