#include "app/screens/appstart/Controller_AppStart.h"

#include <exception>

#include "app/audio/AudioManager.h"
#include "app/cloud/AnalyticsManager.h"
#include "app/framework/UIManager.h"
#include "app/network/AppConfig.h"
#include "app/popups/PopupCommon.h"
#include "app/resources/ResourceManager.h"
#include "app/user/UserManager.h"
#include "app/util/UtilMethod.h"
#include "platform/core/device/Application.h"
#include "platform/core/log/Log.h"
#include "platform/core/text/TextFormat.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {
namespace {

// Opens the store page of this deployment, then quits: the only way on from a retired or broken install.
void SendToStore() {
  engine::Application::OpenURL(AppConfig::Current()->storeUrl);
  engine::Application::Quit();
}

std::string ErrorText(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown error";
}

}  // namespace

void Controller_AppStart::Initialize() {
  engine::Ref<Controller_AppStart> self(this);
  if (Page_AppStart* page = page_AppStart())
    page->OnClickTapToStart = [self] {
      if (self) self->OnClickTapToStart();
    };
}

void Controller_AppStart::OnOpen(const engine::Args& objects) {
  titleSceneConfig = ObjectArgOf<Core::Title::TitleSceneConfig>(objects, 0);
  if (Page_AppStart* page = page_AppStart()) page->SetVersionText(engine::Application::version());
  CheckApplicationState().Forget();
}

void Controller_AppStart::OnClose() {
  if (titleSceneConfig) titleSceneConfig->SetTitleObjectInactive(false);
}

void Controller_AppStart::OnRefresh() {
  if (titleSceneConfig) titleSceneConfig->SetTitleObjectInactive(true);
}

engine::Task<> Controller_AppStart::CheckApplicationState() {
  engine::Ref<Controller_AppStart> self(this);
  bool active = false;
  std::exception_ptr error;
  try {
    Model_AppStart* model = model_AppStart();
    if (!model) throw std::runtime_error("the app-start page has no model");
    engine::Task<bool> checking = model->IsAppActivated();
    active = co_await checking;
  } catch (...) {
    error = std::current_exception();
  }
  if (!self) co_return;
  // An unreadable status cannot be trusted to let the app on: the download-failure road.
  if (error) {
    self->ShowDownloadFailure(ErrorText(error));
    co_return;
  }
  if (active)
    self->DownloadAdditionalResources().Forget();
  else
    self->OpenStoreAlert("title_popup_check_version");
}

engine::Task<> Controller_AppStart::DownloadAdditionalResources() {
  engine::Ref<Controller_AppStart> self(this);
  std::exception_ptr error;
  try {
    engine::Task<> step = DownloadAssetsAsync();
    co_await step;
  } catch (...) {
    error = std::current_exception();
  }
  if (error && self) self->ShowDownloadFailure(ErrorText(error));
}

engine::Task<> Controller_AppStart::DownloadAssetsAsync() {
  engine::Ref<Controller_AppStart> self(this);
  engine::Task<int64_t> sizing = ResourceManager::Instance()->GetDownloadSizeAsync(DEFAULT_LABEL);
  int64_t bytes = co_await sizing;
  if (!self) co_return;
  if (bytes > 0) {
    self->ShowSuggestDownloadPopup(bytes);
    co_return;
  }
  engine::Task<> loading = self->LoadLanguagePackAndSounds();
  co_await loading;
}

engine::Task<> Controller_AppStart::LoadLanguagePackAndSounds() {
  engine::Ref<Controller_AppStart> self(this);
  if (Model_AppStart* model = model_AppStart()) {
    engine::Task<> pack = model->LoadLanguagePack();
    co_await pack;
  }
  engine::Task<> clips = AudioManager::Instance()->LoadClips(AudioManager::Contents::UI);
  co_await clips;
  if (!self) co_return;
  self->Invoke([self] {
    if (self) self->CheckUserLoginData();
  }, READY_DELAY_SECONDS);
}

void Controller_AppStart::ShowSuggestDownloadPopup(int64_t bytes) {
  engine::Ref<Controller_AppStart> self(this);
  Popups::Action download = [self] {
    if (self) self->DownloadDefaultLabel().Forget();
  };
  // Declining the base content leaves nothing to run: the app quits.
  Popups::Action cancel = [] { engine::Application::Quit(); };
  const float megabytes = static_cast<float>(static_cast<double>(bytes) / 1'000'000.0);
  UIManager::Instance()->OpenPopupAsync(FRAME_KEY::POPUP_RESOURCE_DOWNLOAD, engine::Args{megabytes, download, cancel})
      .Forget();
}

engine::Task<> Controller_AppStart::DownloadDefaultLabel() {
  engine::Ref<Controller_AppStart> self(this);
  std::exception_ptr error;
  try {
    UIManager::Instance()->CloseAllPopups();
    engine::DownloadHandle download = ResourceManager::Instance()->DownloadAssetsAsync(DEFAULT_LABEL);
    StartCoroutine(ShowDownloadProgress());
    engine::Task<> downloading = download.Task();
    co_await downloading;
    if (!self) co_return;
    engine::Task<> loading = self->LoadLanguagePackAndSounds();
    co_await loading;
  } catch (...) {
    error = std::current_exception();
  }
  if (error && self) self->ShowDownloadFailure(ErrorText(error));
}

engine::Routine Controller_AppStart::ShowDownloadProgress() {
  if (Page_AppStart* page = page_AppStart()) {
    page->SetProgressBar(true);
    page->SetProgressTextActivate(true);
    page->SetVersionTextColor();
  }
  ResourceManager* resources = ResourceManager::Instance();
  while (resources->IsDownloadingAssets()) {
    const float progress = resources->GetDownlaodAssetProgress();
    if (Page_AppStart* page = page_AppStart()) {
      page->SetProgressSlider(progress);
      page->SetProgressText(engine::text::Fixed(progress, 2) + "%");
    }
    co_yield engine::Routine::NextFrame{};
  }
}

void Controller_AppStart::CheckUserLoginData() {
  Page_AppStart* page = page_AppStart();
  if (!page) return;
  engine::Ref<Page_AppStart> view(page);
  page->PlayOnLoadAnimation([view] {
    if (!view) return;
    view->SetButtonTapToStartActive(true);
    AnalyticsManager::Instance()->SendEventLog("viewed_title");
  });
}

void Controller_AppStart::OnClickTapToStart() {
  if (!engine::Prefs::HasKey(UserManager::USER_TOKEN_KEY)) {
    UIManager::Instance()->OpenPageAsync(FRAME_KEY::PAGE_APP_TITLE, {}).Forget();
    return;
  }
  UserManager::Instance()->UserToken = engine::Prefs::GetString(UserManager::USER_TOKEN_KEY);
  engine::Ref<engine::GameObject> object(gameObject());
  Popups::Action deactivate = [object] {
    if (object) object->SetActive(false);
  };
  UIManager::Instance()->OpenPageWithLoadingAsync(Enum::LOADING_TYPE::NILO, FRAME_KEY::PAGE_LOBBY_START,
                                                  engine::Args{deactivate})
      .Forget();
}

void Controller_AppStart::ShowDownloadFailure(const std::string& error) {
  engine::Log::Error(error);
  if (Page_AppStart* page = page_AppStart()) {
    page->SetProgressBar(false);
    page->SetProgressTextActivate(false);
  }
  OpenStoreAlert("title_additional_download_failed");
}

void Controller_AppStart::OpenStoreAlert(const char* titleKey) {
  Popups::Action toStore = [] { SendToStore(); };
  UIManager::Instance()->OpenPopupAsync(
                           FRAME_KEY::POPUP_ALERT_ONE_BUTTON,
                           engine::Args{UtilMethod::GetLocalizedText(titleKey),
                                        UtilMethod::GetLocalizedText("message_additional_download_failed"), toStore})
      .Forget();
}

}  // namespace KIVO
