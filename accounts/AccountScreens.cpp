// Every account screen that a template, scene or model names, registered here under its template name
// rather than in its header, so that a unit which includes the header builds no registration. A program
// that links the library statically calls RegisterAccountsComponents(), which pulls this unit, and those of the
// libraries it stands on, into the program; in a shared library they register at load.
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
#include "accounts/title/Model_AppTitle.h"
#include "accounts/title/Page_AppTitle.h"
#include "device/DeviceScreens.h"

namespace KIVO {

void RegisterAccountsComponents() {
  RegisterDeviceComponents();
}

}  // namespace KIVO

// Each type under the name that templates, scenes and models give it.
namespace KIVO {
KIVO_COMPONENT(Popup_CodeSignInAlert);
KIVO_COMPONENT(Model_CodeSignInAlert);
KIVO_COMPONENT(Controller_CodeSignInAlert);
KIVO_COMPONENT(Page_SignInClassCode);
KIVO_COMPONENT(Model_SignInClassCode);
KIVO_COMPONENT(Controller_SignInClassCode);
KIVO_COMPONENT(Popup_EnterClassCode);
KIVO_COMPONENT(Model_EnterClassCode);
KIVO_COMPONENT(Controller_EnterClassCode);
KIVO_COMPONENT(Popup_ExitClassCode);
KIVO_COMPONENT(Controller_ExitClassCode);
KIVO_COMPONENT(Page_LinkAccount);
KIVO_COMPONENT(Model_LinkAccount);
KIVO_COMPONENT(Controller_LinkAccount);
KIVO_COMPONENT(Page_MyPage);
KIVO_COMPONENT(Model_MyPage);
KIVO_COMPONENT(Controller_MyPage);
KIVO_COMPONENT(Popup_EmergencyNotice);
KIVO_COMPONENT(Model_EmergencyNotice);
KIVO_COMPONENT(Controller_EmergencyNotice);
KIVO_COMPONENT(Popup_Notice);
KIVO_COMPONENT(Model_Notice);
KIVO_COMPONENT(Controller_Notice);
KIVO_COMPONENT(Popup_FindPassword);
KIVO_COMPONENT(Model_FindPassword);
KIVO_COMPONENT(Controller_FindPassword);
KIVO_COMPONENT(Popup_PasswordReset);
KIVO_COMPONENT(Model_PasswordReset);
KIVO_COMPONENT(Controller_PasswordReset);
KIVO_COMPONENT(Popup_ChangeNickname);
KIVO_COMPONENT(Model_ChangeNickname);
KIVO_COMPONENT(Controller_ChangeNickname);
KIVO_COMPONENT(Popup_FetchUserData);
KIVO_COMPONENT(Model_FetchUserData);
KIVO_COMPONENT(Controller_FetchUserData);
KIVO_COMPONENT(Page_PrivacyPolicy);
KIVO_COMPONENT(Controller_PrivacyPolicy);
KIVO_COMPONENT(Popup_SelectLanguage);
KIVO_COMPONENT(Controller_SelectLanguage);
KIVO_COMPONENT(Page_Setting);
KIVO_COMPONENT(Controller_Setting);
KIVO_COMPONENT(Popup_Terms);
KIVO_COMPONENT(Model_Terms);
KIVO_COMPONENT(Controller_Terms);
KIVO_COMPONENT(Popup_SnsSignInAlert);
KIVO_COMPONENT(Model_SnsSignInAlert);
KIVO_COMPONENT(Controller_SnsSignInAlert);
KIVO_COMPONENT(Popup_BlitzoraGuide);
KIVO_COMPONENT(Controller_BlitzoraGuide);
KIVO_COMPONENT(Page_CustomerService);
KIVO_COMPONENT(Controller_CustomerService);
KIVO_COMPONENT(Popup_QnA);
KIVO_COMPONENT(Controller_QnA);
KIVO_COMPONENT(Popup_Survey);
KIVO_COMPONENT(Model_Survey);
KIVO_COMPONENT(Controller_Survey);
KIVO_COMPONENT(Controller_AppTitle);
KIVO_COMPONENT(Model_AppTitle);
KIVO_COMPONENT(Page_AppTitle);
}  // namespace KIVO
