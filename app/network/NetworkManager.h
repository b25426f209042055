// The URL list, the connectivity test and the network watch. Initialise starts the loads of the URL
// list and of the app configuration without waiting; once the list is in, the web-app bases it names
// become trusted origins of the web-view host. Each frame without connectivity the watch checks
// whether the one-time offline warning is due. A scene singleton, initialised last at start-up.
#pragma once

#include <memory>
#include <string>

#include "app/framework/Singleton.h"
#include "app/network/UrlList.h"
#include "platform/core/objects/ComponentRegistry.h"
#include "platform/core/tasks/Task.h"

namespace KIVO {

class NetworkManager : public SingletonMono<NetworkManager> {
 public:
  static constexpr const char* kFullClassName = "KIVO.NetworkManager";
  static constexpr const char* URL_LIST_ADDRESS = "Global/asset_urlList";

  // The loaded URL list; none until its load has completed.
  std::shared_ptr<UrlList> Urls;
  // Set once the offline warning has been shown; nothing sets it back.
  bool IsNetworkWarningOpened = false;

  // Called once by start-up; a second call does nothing.
  void Initialize();
  // Whether the device reports internet reachability, by carrier or local network.
  static bool IsNetworkOn();

  void Update() override;

 private:
  engine::Task<> LoadUrlList();
  static engine::Task<> LoadConfig();
  void TrustWebApps() const;
  static void TrustWebApp(const std::string& base);
};

}  // namespace KIVO
