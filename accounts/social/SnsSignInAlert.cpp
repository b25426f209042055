/*
 * Fills the alert for the provider letter it is opened with and runs that provider's sign-in.
 * OnOpen sets both the popup's look and its click handlers. For Microsoft, the click goes from
 * controller to model to MicrosoftSignInAttempt, and the result returns through two callbacks: a
 * toast on failure, the user-data popup on success. For Google, the alert closes and the title
 * page takes over.
 */
#include "accounts/social/SnsSignInAlert.h"

#include "accounts/popups/FetchUserData.h"
#include "accounts/social/MicrosoftSignIn.h"
#include "accounts/title/Controller_AppTitle.h"
#include "accounts/title/SignInRoad.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/util/BindClick.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/device/i18n/Localization.h"

namespace KIVO {
namespace {

// An unlinked reference is skipped, so a layout that lacks one of the objects still shows the
// rest.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
template <class T>
void Show(const engine::Ref<T>& component, bool shown) {
  if (component) component->gameObject()->SetActive(shown);
}

}  // namespace

void Popup_SnsSignInAlert::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "Window/txt_title", txt_title);
  GameObjectExtension::LinkComponent(root, "Window/btn_sns/txt_continueSns", txt_continueSns);
  GameObjectExtension::LinkComponent(root, "Window/btn_appleKo", btn_appleKo);
  GameObjectExtension::LinkComponent(root, "Window/btn_appleEn", btn_appleEn);
  GameObjectExtension::LinkComponent(root, "Window/btn_sns", btn_sns);
  GameObjectExtension::LinkComponent(root, "Window/btn_close", btn_close);
  GameObjectExtension::LinkGameObject(root, "Window/btn_sns/gmo_google", gmo_google);
  GameObjectExtension::LinkGameObject(root, "Window/btn_sns/gmo_microsoft", gmo_microsoft);
  GameObjectExtension::LinkComponent(root, "WebView", webView);
  // Both Apple buttons share one handler. The member itself is bound, not its present value, so
  // OnOpen can replace the handlers after this has run.
  BindClick(btn_appleKo.Get(), this, &Popup_SnsSignInAlert::OnClickApple);
  BindClick(btn_appleEn.Get(), this, &Popup_SnsSignInAlert::OnClickApple);
  BindClick(btn_sns.Get(), this, &Popup_SnsSignInAlert::OnClickSns);
  BindClick(btn_close.Get(), this, &Popup_SnsSignInAlert::OnClickClose);
}

void Popup_SnsSignInAlert::SetSnsLogin(bool isGoogle) {
  Show(btn_appleKo, false);
  Show(btn_appleEn, false);
  Show(btn_sns, true);
  Show(gmo_google, isGoogle);
  Show(gmo_microsoft, !isGoogle);
  SetTextTitle(UtilMethod::GetLocalizedText(isGoogle ? "title_account_registered_google" : "title_account_registered_microsoft"));
  SetTextContinueSns(UtilMethod::GetLocalizedText(isGoogle ? "text_continue_login_google" : "text_continue_login_microsoft"));
}

// The provider marks need no change here: they sit under btn_sns and disappear with it.
void Popup_SnsSignInAlert::SetAppleLogin(bool isKorean) {
  SetTextTitle(UtilMethod::GetLocalizedText("title_account_registered_apple"));
  Show(btn_appleKo, isKorean);
  Show(btn_appleEn, !isKorean);
  Show(btn_sns, false);
}

void Popup_SnsSignInAlert::SetTextTitle(const std::string& text) {
  if (txt_title) txt_title->text = text;
}

void Popup_SnsSignInAlert::SetTextContinueSns(const std::string& text) {
  if (txt_continueSns) txt_continueSns->text = text;
}

std::string Model_SnsSignInAlert::MICROSOFT_CLIENT_ID() { return AppConfig::Current()->microsoftAlertClientId; }

// The task ends once the page has been started, not when the user has signed in; the outcome comes
// later, through exactly one of the callbacks. If the user leaves the page first, neither is
// called.
engine::Task<> Model_SnsSignInAlert::SignInWithMicrosoft(engine::web::WebView* webView,
                                                         std::function<void(const std::string&)> onFailure,
                                                         std::function<void()> onComplete) {
  engine::Ref<engine::web::WebView> view(webView);
  Accounts::MicrosoftSignInAttempt::Start(webView, MICROSOFT_CLIENT_ID(), [view, onFailure, onComplete](
                                                                              const Accounts::MicrosoftReply& reply) {
    // Hidden first on both paths, so the web view does not cover the toast or the next popup.
    Accounts::MicrosoftSignInAttempt::Dismiss(view.Get());
    // No new-account road here: "null" is a failed sign-in like a missing token.
    if (reply.kind != Accounts::MicrosoftReply::Kind::TOKEN) return onFailure("message_signIn_failed_general");
    Accounts::StoreUserToken(reply.token);
    onComplete();
  });
  co_return;
}

void Controller_SnsSignInAlert::Initialize() {
  Popup_SnsSignInAlert* popup = popup_SnsSignInAlert();
  if (!popup) return;
  popup->OnClickClose = [] { UIManager::Instance()->CloseAllPopups(); };
}

void Controller_SnsSignInAlert::OnOpen(const engine::Args& objects) {
  Popup_SnsSignInAlert* popup = popup_SnsSignInAlert();
  if (!popup) return;
  snsType = objects.Get<std::string>(0).value_or("");
  // Cleared on each open, so a popup opened again with another letter cannot keep the earlier
  // provider's handler. An unknown letter leaves both empty.
  popup->OnClickApple = nullptr;
  popup->OnClickSns = nullptr;
  engine::Ref<Controller_SnsSignInAlert> self(this);
  if (snsType == "A") {
    popup->SetAppleLogin(engine::Localization::currentLanguage() == "Korean");
    popup->OnClickApple = [] {};
  } else if (snsType == "M") {
    popup->SetSnsLogin(false);
    popup->OnClickSns = [self] {
      if (self) self->OnClickMicrosoft();
    };
  } else if (snsType == "G") {
    popup->SetSnsLogin(true);
    popup->OnClickSns = [self] {
      if (self) self->OnClickGoogle();
    };
  }
}

void Controller_SnsSignInAlert::OnClickMicrosoft() {
  Popup_SnsSignInAlert* popup = popup_SnsSignInAlert();
  Model_SnsSignInAlert* model = model_SnsSignInAlert();
  // While an attempt waits, another click is ignored; it would otherwise reload the page and
  // replace the waiting handler.
  if (!popup || !model || !popup->WebView() || Accounts::MicrosoftSignInAttempt::IsPending(popup->WebView())) return;
  engine::Ref<Controller_SnsSignInAlert> self(this);
  model
      ->SignInWithMicrosoft(
          popup->WebView(),
          [self](const std::string& key) {
            // The reply may come long after the click, so the toast needs both a living controller
            // and an alert that is still on screen.
            if (self && Accounts::IsOnScreen(self->GetFrame()))
              UtilMethod::ShowToast(UtilMethod::GetLocalizedText(key), TOAST_CODE::ERROR);
          },
          [] {
            // Passed as a LoginStatusCallback, the type a receiver asks the arguments for. The
            // target is static, so it works even when the alert is gone by the time the data has
            // loaded.
            LoginStatusCallback onLoaded = &Controller_SnsSignInAlert::OnUserDataLoaded;
            UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_FETCH_USER_DATA, engine::Args{onLoaded}).Forget();
          })
      .Forget();
}

// The alert is closed first, and what follows uses no member of this controller. When the current
// page is not the title page, closing is all that happens.
void Controller_SnsSignInAlert::OnClickGoogle() {
  Accounts::CloseOwnFrame(GetFrame(), false);
  Frame* page = UIManager::Instance()->CurrentPage();
  Controller_AppTitle* title = page ? page->GetComponent<Controller_AppTitle>() : nullptr;
  if (title) title->OnClickGoogleSignIn();
}

// Any other status keeps the guest data, so a failed load loses nothing.
void Controller_SnsSignInAlert::OnUserDataLoaded(Enum::LOGIN_STATUS_CODE code) {
  if (code == Enum::LOGIN_STATUS_CODE::SIGN_IN || code == Enum::LOGIN_STATUS_CODE::SIGN_UP) Accounts::RemoveAnonymousData();
}

}  // namespace KIVO
