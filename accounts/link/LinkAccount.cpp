/*
 * Turns a temporary account into an e-mail account through a view, a model and a controller. The
 * view turns widget events into callbacks, which the controller fills in. Confirm checks the
 * fields, awaits the model's request and passes its status to CheckLinkEmailStatus. The model
 * itself stores the new account before it returns OK, so the controller only handles the loader,
 * the toast and the closing of pages.
 */
#include "accounts/link/LinkAccount.h"

#include "accounts/title/SignInRoad.h"
#include "accounts/title/ViewActions.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/network/api/KivoApiRequest.h"
#include "app/user/UserManager.h"
#include "app/util/GameObjectExtension.h"
#include "app/util/UtilMethod.h"
#include "platform/core/log/Log.h"
#include "platform/net/HttpClient.h"

namespace KIVO {
namespace {

using Status = Enum::KIVO_API_STATUS_CODE;

// A field that was not linked reads as empty text, so the checks in OnClickConfirm refuse it.
std::string TextOf(const engine::InputField* field) { return field ? field->text() : ""; }

}  // namespace

// ---- view ----

void Page_LinkAccount::Initialize() {
  engine::Transform* root = transform();
  GameObjectExtension::LinkComponent(root, "inputField_email", inputField_email);
  GameObjectExtension::LinkComponent(root, "inputField_password", inputField_password);
  Accounts::BindButton(this, "btn_back", btn_back, &Page_LinkAccount::onClickBack);
  Accounts::BindButton(this, "btn_google", btn_google, &Page_LinkAccount::onClickConnectGoogle);
  Accounts::BindButton(this, "btn_apple", btn_apple, &Page_LinkAccount::onClickConnectApple);
  Accounts::BindButton(this, "btn_confirm", btn_confirm, &Page_LinkAccount::onClickConfirm);
  Accounts::BindButton(this, "inputField_password/btn_clearPassword", btn_clearPassword,
                       &Page_LinkAccount::onClickClearPassword);
  GameObjectExtension::LinkComponent(root, "inputField_password/toggle_passwordState", toggle_passwordState);
  GameObjectExtension::LinkGameObject(root, "gmo_loader", gmo_loader);
  engine::Ref<Page_LinkAccount> self(this);
  if (toggle_passwordState)
    toggle_passwordState->onValueChanged.AddListener([self](bool isOn) {
      // The callback is looked up when the toggle changes, so the controller may set it after this
      // listener was added.
      if (self && self->onValueChangedPasswordState) self->onValueChangedPasswordState(isOn);
    });
}

void Page_LinkAccount::ShowButtonApple() {
  if (btn_apple) btn_apple->gameObject()->SetActive(true);
}
void Page_LinkAccount::ShowLoader() {
  if (gmo_loader) gmo_loader->SetActive(true);
}
void Page_LinkAccount::HideLoader() {
  if (gmo_loader) gmo_loader->SetActive(false);
}

// ---- model ----

engine::Task<Status> Model_LinkAccount::LinkWithEmail(std::string email, std::string password) {
  KivoApiRequest request;
  // The temporary account's token tells the server which account is to be linked.
  request.SetToken(UserManager::Instance()->UserToken)
      .AddField("email", email)
      .AddField("password", Accounts::EncryptPassword(password));
  engine::Task<Json> sending = request.PatchAsync(LINK_PATH);
  Json reply = co_await sending;
  auto data = reply.find("data");
  // HTTP 200 alone is not enough: without a string token in "data" there is nothing to sign in
  // with, so the link counts as failed and the stored user stays as it was.
  if (request.StatusCode != static_cast<int>(Status::OK) || data == reply.end() || !data->is_object() ||
      !data->contains("token") || !(*data)["token"].is_string())
    co_return Status::NOT_FOUND;
  SetEmailUserData(*data);
  co_return Status::OK;
}

engine::Task<> Model_LinkAccount::LinkWithGoogleAccountAsync(OnFailure) { co_return; }

engine::Task<std::string> Model_LinkAccount::GetAccessToken(std::string authorizationCode) {
  // Registered before the request is built, so the code is known to the log as a secret before it
  // is sent.
  engine::Log::RegisterSecret(authorizationCode);
  engine::net::HttpRequest request;
  request.method = engine::net::HttpMethod::POST;
  request.url = GOOGLE_TOKEN_URL;
  request.timeoutSeconds = KivoApiRequest::TIMEOUT_SECONDS;
  request.body = engine::net::Form{{{"client_id", GoogleWebClientId()},
                                    {"client_secret", GoogleClientSecret()},
                                    {"code", authorizationCode},
                                    {"grant_type", "authorization_code"}},
                                   {}};
  engine::Task<engine::net::HttpResponse> sending = engine::net::HttpClient::Send(std::move(request));
  engine::net::HttpResponse response = co_await sending;
  // The text is returned whatever the HTTP status, so a caller has to tell an error reply from a
  // token itself.
  co_return response.text;
}

void Model_LinkAccount::SetEmailUserData(const Json& data) {
  // A missing field or one of another type gives an empty string, which then replaces the old
  // value; nothing of the temporary account's e-mail or name is kept.
  auto text = [&data](const char* name) {
    auto it = data.find(name);
    return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  std::string token = text("token");
  if (!token.empty()) engine::Log::RegisterSecret(token);
  UserManager* users = UserManager::Instance();
  // Requests that read UserToken from here on act for the new account.
  users->UserToken = token;
  Data::User::User& user = users->CurrentUser();
  user.email = text("email");
  auto id = data.find("id");
  // The id may come as a whole or a floating number. Both go through int64_t, so 44 and 44.0 each
  // give "44", where to_string on the double would give "44.000000". Any other type leaves uid
  // unchanged.
  if (id != data.end() && id->is_number_integer()) user.uid = std::to_string(id->get<int64_t>());
  else if (id != data.end() && id->is_number()) user.uid = std::to_string(static_cast<int64_t>(id->get<double>()));
  user.name = text("name");
  auto isTemp = data.find("isTemp");
  user.isTemp = isTemp != data.end() && isTemp->is_boolean() && isTemp->get<bool>();
  // Set by the code and not read from the reply, since this path serves the e-mail link alone.
  user.authProvider = Enum::AUTH_PROVIDER::EMAIL;
  Accounts::StoreUserToken(token);
}

void Model_LinkAccount::SetGoogleUserData(const std::string& token, const std::string& email, bool isTemp) {
  Data::User::User& user = UserManager::Instance()->CurrentUser();
  user.email = email;
  user.isTemp = isTemp;
  user.authProvider = Enum::AUTH_PROVIDER::GOOGLE;
  Accounts::StoreUserToken(token);
}

const std::string& Model_LinkAccount::GoogleWebClientId() { return AppConfig::Current()->googleWebClientId; }
const std::string& Model_LinkAccount::GoogleClientSecret() { return AppConfig::Current()->googleClientSecret; }

// ---- controller ----

void Controller_LinkAccount::Initialize() {
  Page_LinkAccount* page = page_LinkAccount.Get();
  if (!page) return;
  // The callbacks hold this reference and test it on each call, because the view can fire them
  // after the controller is gone.
  engine::Ref<Controller_LinkAccount> self(this);
  page->onClickBack = [] { UIManager::Instance()->CloseFrame(false); };
  page->onClickConfirm = [self] {
    if (self && !self->isLinking) self->OnClickConfirm().Forget();
  };
  page->onClickConnectGoogle = [self] {
    if (self && !self->isLinking) self->OnClickConnectGoogle().Forget();
  };
  page->onClickClearPassword = [self] {
    if (!self || !self->page_LinkAccount || !self->page_LinkAccount->Password()) return;
    engine::InputField* password = self->page_LinkAccount->Password();
    // The field is selected as well as emptied, so the user can type the new password straight
    // away.
    password->Select();
    password->SetText("");
  };
  page->onValueChangedPasswordState = [self](bool isOn) {
    if (!self || !self->page_LinkAccount || !self->page_LinkAccount->Password()) return;
    engine::InputField* password = self->page_LinkAccount->Password();
    // Toggle on means hidden characters, off means plain text.
    password->contentType = isOn ? Page_LinkAccount::ContentType::PASSWORD : Page_LinkAccount::ContentType::STANDARD;
    // The text itself has not changed, so the label must be told to redraw in the new style.
    password->ForceLabelUpdate();
  };
}

// The title page's sign-up checks come first, so no account gets a password that sign-in refuses.
engine::Task<> Controller_LinkAccount::OnClickConfirm() {
  Page_LinkAccount* page = page_LinkAccount.Get();
  Model_LinkAccount* model = model_LinkAccount.Get();
  if (!page || !model) co_return;
  std::string email = TextOf(page->Email());
  std::string password = TextOf(page->Password());
  if (email.empty()) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_signIn_invalid_email"), TOAST_CODE::ERROR);
    co_return;
  }
  // The length counts bytes: "abcde" with 5 is refused and "abcdef" with 6 passes, while a UTF-8
  // letter of two bytes counts twice.
  if (password.size() < MIN_PASSWORD_LENGTH) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_signIn_wrong_password"), TOAST_CODE::ERROR);
    co_return;
  }
  engine::Ref<Controller_LinkAccount> self(this);
  // Set before the request starts, since the click handlers test this flag to ignore further taps.
  isLinking = true;
  page->ShowLoader();
  engine::Task<Enum::KIVO_API_STATUS_CODE> linking = model->LinkWithEmail(std::move(email), std::move(password));
  Enum::KIVO_API_STATUS_CODE status = co_await linking;
  // When the page is gone, only the loader, toast and closing are skipped. A link the server
  // accepted has already been stored by the model.
  if (!self || !self->page_LinkAccount) co_return;
  self->isLinking = false;
  self->page_LinkAccount->HideLoader();
  self->CheckLinkEmailStatus(status);
}

void Controller_LinkAccount::CheckLinkEmailStatus(Enum::KIVO_API_STATUS_CODE status) {
  if (status != Enum::KIVO_API_STATUS_CODE::OK) {
    UtilMethod::ShowToast(UtilMethod::GetLocalizedText("text_error_connect_email"), TOAST_CODE::ERROR);
    return;
  }
  // Only while this page is on top: then the account page beneath it closes too.
  UIManager& manager = *UIManager::Instance();
  // If the user has moved on, closing two frames would hit the wrong screens. The return leaves
  // them alone, and the link stays in force.
  if (!manager.PopupStack().empty() || manager.CurrentPage() != page_LinkAccount.Get()) return;
  manager.CloseFrame(false);
  manager.CloseFrame(true);
}

engine::Task<> Controller_LinkAccount::OnClickConnectGoogle() {
  Page_LinkAccount* page = page_LinkAccount.Get();
  Model_LinkAccount* model = model_LinkAccount.Get();
  if (!page || !model) co_return;
  engine::Ref<Controller_LinkAccount> self(this);
  page->ShowLoader();
  engine::Task<> linking = model->LinkWithGoogleAccountAsync([self](const std::string& text) {
    // The toast needs no page, so only the loader call below is guarded.
    UtilMethod::ShowToast(text, TOAST_CODE::ERROR);
    if (self && self->page_LinkAccount) self->page_LinkAccount->HideLoader();
  });
  co_await linking;
  // The page may have been closed during the wait, and then there is nothing left to close.
  if (!self || !self->page_LinkAccount) co_return;
  Accounts::CloseOwnFrame(self->page_LinkAccount.Get(), true);
  self->page_LinkAccount->HideLoader();
}

}  // namespace KIVO
