/*
 * Reads the app status and brings the language pack into the localisation table, both through
 * awaited asset loads. The status answers a yes-or-no question and throws when it cannot be read,
 * so a caller can tell "not activated" from "unknown". The pack's text goes on to Localize, and
 * its failures end in a warning instead of reaching the caller.
 */
#include "app/screens/appstart/Model_AppStart.h"

#include <exception>
#include <stdexcept>

#include "app/network/UrlList.h"
#include "app/resources/ResourceManager.h"
#include "platform/assets/Assets.h"
#include "platform/core/log/Log.h"
#include "platform/device/i18n/Localization.h"
#include "platform/device/prefs/Prefs.h"

namespace KIVO {

engine::Task<bool> Model_AppStart::IsAppActivated() {
  engine::Task<std::shared_ptr<AppStatus>> loading = engine::Assets::LoadAssetAsync<AppStatus>(APP_STATUS_ADDRESS).Task();
  std::shared_ptr<AppStatus> status = co_await loading;
  if (!status) throw std::runtime_error(std::string("The app status \"") + APP_STATUS_ADDRESS + "\" could not be read");
  co_return status->IsActivated();
}

engine::Task<> Model_AppStart::LoadLanguagePack() {
  // The model may be gone by the time the load ends, so it is checked through this reference
  // before Localize is called.
  engine::Ref<Model_AppStart> self(this);
  try {
    engine::Task<std::shared_ptr<engine::TextAsset>> loading =
        ResourceManager::Instance()->LoadAssetAsync<engine::TextAsset>(LANGUAGE_PACK_ADDRESS);
    std::shared_ptr<engine::TextAsset> pack = co_await loading;
    if (!pack) {
      engine::Log::Warning("Unable to load Localization data");
      co_return;
    }
    if (self) self->Localize(pack->text);
  } catch (const std::exception& e) {
    // Start-up goes on with the texts the app carries, but the reason is kept.
    engine::Log::Warning(std::string("Unable to load Localization data: ") + e.what());
  }
}

void Model_AppStart::Localize(const std::string& csv) {
  // The import comes first so that the language switch and the refresh of the texts both work on
  // the new entries.
  engine::Localization::ImportCsv(csv, true, ',');
  if (engine::Prefs::HasKey(LANGUAGE_CODE_KEY)) engine::Localization::SetCurrentLanguage(engine::Prefs::GetString(LANGUAGE_CODE_KEY));
  engine::Localization::LocalizeAll();
}

}  // namespace KIVO
