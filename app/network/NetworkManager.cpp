/*
 * Starts two independent loads and turns their results into entries of the web-view host's base
 * list, while Update watches connectivity. The URL list supplies three bases through TrustWebApps,
 * the configuration one more through Path. Either load may finish first, because TrustWebApp only
 * appends a base that is not there yet.
 */
#include "app/network/NetworkManager.h"

#include <algorithm>
#include <string>

#include "app/common/Constants.h"
#include "app/network/AppConfig.h"
#include "app/resources/ResourceManager.h"
#include "app/util/UtilMethod.h"
#include "app/webview/WebViewManager.h"
#include "platform/core/device/Application.h"
#include "platform/core/objects/Ref.h"

namespace KIVO {

void NetworkManager::Initialize() {
  if (isAlreadyInitialized) return;
  isAlreadyInitialized = true;
  LoadUrlList().Forget();
  LoadConfig().Forget();
}

bool NetworkManager::IsNetworkOn() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NOT_REACHABLE;
}

void NetworkManager::Update() {
  if (IsNetworkOn() || IsNetworkWarningOpened) return;
  UtilMethod::ShowToast(UtilMethod::GetLocalizedText("message_popup_network_warning"), TOAST_CODE::NETWORK_ERROR);
  IsNetworkWarningOpened = true;
}

// A failed load fails this task, which Forget logs; Urls stays none.
engine::Task<> NetworkManager::LoadUrlList() {
  // The component may be destroyed while the load is awaited; self is tested afterwards, before
  // any member is touched.
  engine::Ref<NetworkManager> self(this);
  engine::Task<std::shared_ptr<UrlList>> load = ResourceManager::Instance()->LoadAssetAsync<UrlList>(URL_LIST_ADDRESS);
  std::shared_ptr<UrlList> urls = co_await load;
  if (!self || !urls) co_return;
  // The server base must replace the list's addresses before TrustWebApps reads them. The three
  // bases are then equal and add a single entry.
  if (!Path::ServerBaseUrl().empty()) urls->UseServer(Path::ServerBaseUrl());
  self->Urls = urls;
  self->TrustWebApps();
}

// The live block-editor base of the configuration is an app web app too.
engine::Task<> NetworkManager::LoadConfig() {
  // Awaited for its effect: a successful load has put the live block-editor address into Path,
  // which the next line reads.
  std::shared_ptr<const AppConfig> config = co_await AppConfig::LoadAsync();
  TrustWebApp(Path::BlockEditorUrl());
}

void NetworkManager::TrustWebApps() const {
  for (const std::string& base : {Urls->blockEditorUrl(), Urls->ceditorUrl(), Urls->projectUrl()}) TrustWebApp(base);
}

void NetworkManager::TrustWebApp(const std::string& base) {
  std::vector<std::string>& bases = WebViewManager::Instance()->webAppBases;
  if (!base.empty() && std::find(bases.begin(), bases.end(), base) == bases.end()) bases.push_back(base);
}

}  // namespace KIVO
