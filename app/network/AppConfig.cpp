/*
 * Loads the deployment settings and hands one shared record to whoever asks. LoadAsync starts Load
 * or joins the one under way; Load fetches the asset, passes its live addresses to Path and stores
 * the record that Current then returns. SetCurrent puts a record in place without loading. They
 * share one ConfigState, reached through State.
 */
#include "app/network/AppConfig.h"

#include <optional>

#include "app/common/Constants.h"
#include "app/resources/ResourceManager.h"
#include "platform/core/log/Log.h"
#include "platform/core/loop/Loop.h"

namespace KIVO {
namespace {

struct ConfigState {
  std::shared_ptr<AppConfig> current;
  std::optional<engine::Task<std::shared_ptr<const AppConfig>>> loading;
};

// The first call also registers the reset hook, once, since hooked is a static too. The hook
// clears the record, the pending task and the addresses in Path together, so none of them outlives
// a loop reset.
ConfigState& State() {
  static ConfigState state;
  static const bool hooked = [] {
    engine::Loop::AddResetHook([] {
      state = ConfigState{};
      Path::SetDeployedUrls({}, {});
    });
    return true;
  }();
  (void)hooked;
  return state;
}

// The live addresses go to Path, which answers the shell's --server base in their place.
void Publish(const AppConfig& config) {
  Path::SetDeployedUrls(config.blockEditorUrl, config.compiledFileDownloadUrl);
}

engine::Task<std::shared_ptr<const AppConfig>> Load() {
  std::shared_ptr<AppConfig> loaded;
  // A std::exception from the load ends here as a log line, so awaiting callers receive an empty
  // record instead of the exception.
  try {
    engine::Task<std::shared_ptr<AppConfig>> load =
        ResourceManager::Instance()->LoadAssetAsync<AppConfig>(AppConfig::ADDRESS);
    loaded = co_await load;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The app configuration could not be loaded: ") + e.what());
  }
  if (!loaded) {
    State().loading.reset();  // a later call tries again
    co_return std::make_shared<const AppConfig>();
  }
  Publish(*loaded);
  State().current = loaded;
  co_return loaded;
}

}  // namespace

// Without a loaded record, calls share one static empty record, so the result is not null and its
// fields read as empty.
std::shared_ptr<const AppConfig> AppConfig::Current() {
  static const std::shared_ptr<const AppConfig> empty = std::make_shared<const AppConfig>();
  return State().current ? State().current : empty;
}

engine::Task<std::shared_ptr<const AppConfig>> AppConfig::LoadAsync() {
  ConfigState& state = State();
  // The stored record comes before the task, so settings placed by SetCurrent are returned without
  // loading the asset.
  if (state.current) return engine::FromResult<std::shared_ptr<const AppConfig>>(state.current);
  if (!state.loading) state.loading = Load();
  return *state.loading;
}

void AppConfig::SetCurrent(std::shared_ptr<AppConfig> config) {
  if (config) {
    // A record passed in here need not have been deserialized, so its secrets are registered
    // before it is put to use.
    config->RegisterSecrets();
    Publish(*config);
  }
  State().current = std::move(config);
  // With a null config, a finished task kept here would make the next LoadAsync return the old
  // record instead of loading again.
  State().loading.reset();
}

// The visitor reaches only the members listed here, so a new setting needs its own line.
void AppConfig::Fields(engine::FieldVisitor& v) {
  v.Field("botControl", botControl);
  v.Field("orgKey", orgKey);
  v.Field("orgIv", orgIv);
  v.Field("realtimeDatabaseUrl", realtimeDatabaseUrl);
  v.Field("blockEditorUrl", blockEditorUrl);
  v.Field("compiledFileDownloadUrl", compiledFileDownloadUrl);
  v.Field("storeUrl", storeUrl);
  v.Field("projectSiteUrl", projectSiteUrl);
  v.Field("revealAnswerAdId", revealAnswerAdId);
  v.Field("interstitialTestAdId", interstitialTestAdId);
  v.Field("rewardedTestAdId", rewardedTestAdId);
  v.Field("testDeviceIds", testDeviceIds);
  v.Field("supportMailAddress", supportMailAddress);
  v.Field("kitShopUrl", kitShopUrl);
  v.Field("googleWebClientId", googleWebClientId);
  v.Field("googleClientSecret", googleClientSecret);
  v.Field("hamburgerTimeOverAdId", hamburgerTimeOverAdId);
  v.Field("kitShopHost", kitShopHost);
  v.Field("googleTokenUrl", googleTokenUrl);
  v.Field("microsoftAuthorityUrl", microsoftAuthorityUrl);
  v.Field("microsoftClientId", microsoftClientId);
  v.Field("microsoftAlertClientId", microsoftAlertClientId);
  v.Field("oauthState", oauthState);
  v.Field("eventSiteUrl", eventSiteUrl);
  v.Field("emergencyEditorProjectId", emergencyEditorProjectId);
  v.Field("emergencyEditorOwnerId", emergencyEditorOwnerId);
  v.Field("clanguageContinueAdId", clanguageContinueAdId);
  v.Field("clanguageSeeAnswerAdId", clanguageSeeAnswerAdId);
}

void AppConfig::OnAfterDeserialize() { RegisterSecrets(); }

// The web-app bases and the store page are public addresses; registering them would blank every
// log line that names the local server.
void AppConfig::RegisterSecrets() const {
  for (const std::string* secret : {&botControl, &orgKey, &orgIv, &realtimeDatabaseUrl, &revealAnswerAdId,
                                    &interstitialTestAdId, &rewardedTestAdId, &googleClientSecret,
                                    &hamburgerTimeOverAdId, &clanguageContinueAdId, &clanguageSeeAnswerAdId})
    if (!secret->empty()) engine::Log::RegisterSecret(*secret);
  // The device ids are a list, so they need a loop of their own; blank entries are skipped as
  // above.
  for (const std::string& id : testDeviceIds)
    if (!id.empty()) engine::Log::RegisterSecret(id);
}

}  // namespace KIVO
