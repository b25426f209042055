// The app's deployment settings: the data asset at "Global/asset_appConfig", read once at start-up.
// It holds what must match the server and the cloud project (the app-identification value, the
// password key and IV, the realtime-database address), the ad identifiers, the live web-app and
// compiled-file bases, the store page and the support mail address. Every secret in it is registered with the log on load, so
// no sink ever shows it. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/tasks/Task.h"
#include "platform/templates/DataAssets.h"
#include "platform/templates/Fields.h"

namespace KIVO {

class AppConfig : public engine::Serializable {
 public:
  static constexpr const char* ADDRESS = "Global/asset_appConfig";

  std::string botControl;   // the "bot-control" header value the server expects
  std::string orgKey;       // AESEncrypt's key text
  std::string orgIv;        // AESEncrypt's IV: 32 hexadecimal digits
  std::string realtimeDatabaseUrl;
  std::string blockEditorUrl;           // live value of Path::BLOCK_EDITOR_URL
  std::string compiledFileDownloadUrl;  // live value of Path::COMPILED_FILE_DOWNLOAD_URL
  std::string storeUrl;                 // the store page the forced update opens
  std::string projectSiteUrl;           // the project site's https base: the password-reset host, the sign-in redirect
  std::string revealAnswerAdId;
  std::string interstitialTestAdId;
  std::string rewardedTestAdId;
  std::vector<std::string> testDeviceIds;
  std::string supportMailAddress;  // where the feedback and support mails go
  std::string kitShopUrl;          // the starter kit's shop page, opened in the browser
  std::string googleWebClientId;   // the Google web client of the sign-in and account linking
  std::string googleClientSecret;  // its secret
  std::string hamburgerTimeOverAdId;  // the hamburger game's interstitial
  std::string kitShopHost;           // the kit shop's host; its product pages follow it
  std::string googleTokenUrl;        // the base of Google's OAuth token endpoint ("/token" follows)
  std::string microsoftAuthorityUrl;  // the base of the Microsoft authorisation page
  std::string microsoftClientId;      // the title page's Microsoft application id
  std::string microsoftAlertClientId;  // the social-account alert's Microsoft application id
  std::string oauthState;             // the fixed state value of the Microsoft authorisation
  std::string eventSiteUrl;           // the coding event's web site, opened from its guide
  std::string emergencyEditorProjectId;  // the shared block project the emergency editor opens
  std::string emergencyEditorOwnerId;    // that project's owner
  std::string clanguageContinueAdId;  // the C course's placement after a finished lesson
  std::string clanguageSeeAnswerAdId; // the C course's placement before a lesson's answer

  // The loaded settings; an empty record (with the log's error) until a load succeeded.
  static std::shared_ptr<const AppConfig> Current();
  // Loads the asset once (later calls share the load) and makes it Current; an empty record when
  // the load fails.
  static engine::Task<std::shared_ptr<const AppConfig>> LoadAsync();
  // Replaces the settings (tests, the shell); its secrets are registered too.
  static void SetCurrent(std::shared_ptr<AppConfig> config);

  void Fields(engine::FieldVisitor& v) override;
  void OnAfterDeserialize() override;

 private:
  void RegisterSecrets() const;
};

}  // namespace KIVO
